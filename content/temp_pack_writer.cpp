#include "content/temp_pack_writer.h"

#include "engine/temp_packs.h"
#include "platform/path_text.h"

namespace content {

TempPackClaim ClaimTempPackFolderFor(const std::filesystem::path& folder,
                                     const std::string& dataFilePath, std::uint32_t packNumber) {
    if (packNumber == 0) return TempPackClaim::Refused;
    if (engine::OwnerOfTempPackFolder(folder, dataFilePath) == engine::TempPackFolderOwner::OtherFile)
        return TempPackClaim::ForeignFolder;
    return engine::ClaimTempPackFolder(folder, dataFilePath) ? TempPackClaim::Claimed
                                                             : TempPackClaim::Refused;
}

engine::Reported<TempPackWrite> WritePackToTempPack(engine::CPackTree& pack, const std::string& dataFileName,
                                                    const std::string& dataFilePath,
                                                    std::uint32_t packNumber) {
    const std::filesystem::path folder = engine::TempPackFolder(dataFileName);
    const TempPackClaim claim = ClaimTempPackFolderFor(folder, dataFilePath, packNumber);
    if (claim == TempPackClaim::ForeignFolder)
        return {TempPackWrite::FolderRefused, {engine::ForeignTempPacksFailure(folder)}};
    if (claim == TempPackClaim::Refused) {
        return {
            TempPackWrite::FolderRefused,
            {{engine::FailureBox::Error, kTempPackWriteFailedText, "\n" + platform::Utf8FromPath(folder)}}};
    }
    engine::Outcome saved = pack.SaveToFile(engine::TempPackPath(folder, packNumber - 1));
    return {saved ? TempPackWrite::Written : TempPackWrite::WriteFailed, std::move(saved.failures)};
}

}  // namespace content
