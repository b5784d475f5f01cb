#pragma once
// "Zervdatachange.log" in the program folder: the packs whose temporary packs the last batch
// import of pictures, sounds or models wrote, in settings-file form ("[<data file name>]", then
// "<pack>=1" per pack). Only written while [TOOLSET] "LOGOUT" is "1"; nothing reads it.
#include <cstdint>
#include <filesystem>
#include <string>

namespace content {

inline constexpr const char* kChangeLogName = "Zervdatachange.log";

// At the start of every batch import; a missing log is no error.
void DeleteChangeLog(const std::filesystem::path& programFolder);

// Adds the key of pack `pack` (1-based, in decimal) to the section of the data file.
void LogChangedPack(const std::filesystem::path& programFolder, const std::string& dataFileName,
                    std::uint32_t pack);

}  // namespace content
