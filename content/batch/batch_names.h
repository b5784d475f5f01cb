#pragma once
// The names of the numbered files of a batch, the same for imports and exports: one file per
// item, "<pack:8 digits>_<item:5 digits>.<ext>", and one per whole pack, "<pack:8 digits>.data",
// both numbers from 1, directly in the batch folder. A folder copied from Windows may hold
// "00000005_00002.BMP", so files are found whatever the letter case of their names.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace content {

inline constexpr std::string_view kBatchPictureExtension = ".bmp";  // written by exports, read first
inline constexpr std::string_view kBatchPngExtension = ".png";      // read when no ".bmp" exists
inline constexpr std::string_view kBatchSoundExtension = ".ogg";
inline constexpr std::string_view kBatchModelExtension = ".g1m";

// `folder` with the platform's separator at its end (added only when missing).
std::string BatchFolderWithSeparator(std::string folder);

// "%s%.8d_%.5d<ext>": `folder` must end in a separator already.
std::string BatchItemFileName(const std::string& folder, std::uint32_t pack, std::uint32_t item,
                              std::string_view extension);
// "%s%.8d.data" of `folder` with its separator added when missing.
std::string BatchDataBlockFileName(const std::string& folder, std::uint32_t pack);
// "%s%.8d_*<ext>": the pattern that any item file of the pack matches.
std::string BatchPackPattern(const std::string& folder, std::uint32_t pack, std::string_view extension);

// True when the folder part of `pattern` holds at least one file (not a folder, not a link)
// whose name matches its last part, where "*" stands for any run of characters and "?" for one,
// letters compared without regard to ASCII case.
bool AnyFileMatches(const std::string& pattern);

// The file `name` (a full batch file name as built above) as it exists in its folder, whatever
// the letter case of its name; nullopt when there is none.
std::optional<std::filesystem::path> FindBatchFile(const std::string& name);

}  // namespace content
