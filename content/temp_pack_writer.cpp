/*
 * Routes a pack's edits into its temporary pack. ClaimTempPackFolderFor rejects pack number 0,
 * checks the folder's owner marker, and only then claims the folder. WritePackToTempPack turns
 * each refusal into its message and otherwise has the pack tree save itself to the numbered file.
 */
#include "content/temp_pack_writer.h"

#include "content/failure_boxes.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"

namespace content {

TempPackClaim ClaimTempPackFolderFor(const std::filesystem::path& folder,
                                     const std::string& dataFilePath, std::uint32_t packNumber) {
    // Checked first because the file index is packNumber - 1, which would wrap for 0.
    if (packNumber == 0) return TempPackClaim::Refused;
    // Ownership is asked before claiming, so a folder marked for another data file is never
    // claimed.
    if (engine::OwnerOfTempPackFolder(folder, dataFilePath) == engine::TempPackFolderOwner::OtherFile)
        return TempPackClaim::ForeignFolder;
    return engine::ClaimTempPackFolder(folder, dataFilePath) ? TempPackClaim::Claimed
                                                             : TempPackClaim::Refused;
}

TempPackWrite WritePackToTempPack(engine::CPackTree& pack, const std::string& dataFileName,
                                  const std::string& dataFilePath, std::uint32_t packNumber) {
    const std::filesystem::path folder = engine::TempPackFolder(dataFileName);
    const TempPackClaim claim = ClaimTempPackFolderFor(folder, dataFilePath, packNumber);
    if (claim == TempPackClaim::ForeignFolder) {
        // A foreign folder gets its own listing box rather than the write-failed text.
        engine::ShowForeignTempPacks(folder);
        return TempPackWrite::FolderRefused;
    }
    if (claim == TempPackClaim::Refused) {
        ShowError(kTempPackWriteFailedText, "\n" + platform::Utf8FromPath(folder));
        return TempPackWrite::FolderRefused;
    }
    // Pack numbers count from 1 and file indices from 0: pack 1 goes to temporary pack 0.
    return pack.SaveToFile(engine::TempPackPath(folder, packNumber - 1)) ? TempPackWrite::Written
                                                                         : TempPackWrite::WriteFailed;
}

}  // namespace content
