#include "content/temp_pack_writer.h"

#include "content/failure_boxes.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"

namespace content {

TempPackWrite WritePackToTempPack(engine::CPackTree& pack, const std::string& dataFileName,
                                  const std::string& dataFilePath, std::uint32_t packNumber) {
    const std::filesystem::path folder = engine::TempPackFolder(dataFileName);
    if (packNumber != 0 &&
        engine::OwnerOfTempPackFolder(folder, dataFilePath) == engine::TempPackFolderOwner::OtherFile) {
        engine::ShowForeignTempPacks(folder);
        return TempPackWrite::FolderRefused;
    }
    if (packNumber == 0 || !engine::ClaimTempPackFolder(folder, dataFilePath)) {
        ShowError(kTempPackWriteFailedText, "\n" + platform::Utf8FromPath(folder));
        return TempPackWrite::FolderRefused;
    }
    return pack.SaveToFile(engine::TempPackPath(folder, packNumber - 1)) ? TempPackWrite::Written
                                                                         : TempPackWrite::WriteFailed;
}

}  // namespace content
