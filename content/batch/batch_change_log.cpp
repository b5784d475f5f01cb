#include "content/batch/batch_change_log.h"

#include "platform/folders.h"
#include "platform/ini_file.h"

namespace content {

void DeleteChangeLog(const std::filesystem::path& programFolder) {
    platform::RemoveFile(programFolder / kChangeLogName);
}

void LogChangedPack(const std::filesystem::path& programFolder, const std::string& dataFileName,
                    std::uint32_t pack) {
    // A log that cannot be written costs no edit: it only describes the import.
    platform::WriteProfileString(programFolder / kChangeLogName, dataFileName, std::to_string(pack), "1");
}

}  // namespace content
