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
#include <unordered_set>

#include "platform/file_lookup.h"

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

// The files of a batch folder for packs 1 to `packCount`, listed once when the batch starts, so
// that each pack's lookups cost the same however many other files the folder holds. Regular
// files count, and links to them; names are compared without regard to ASCII letter case, the
// exact name first. Files of other packs, and files whose names no batch builds, are passed
// over as the folder is listed: the lookups of a pack above the count find nothing.
class BatchFolderFiles {
  public:
    // `folder` as the batch names it, with or without its separator.
    BatchFolderFiles(const std::string& folder, std::uint32_t packCount);

    // True when any file matches "%.8d_*<ext>" for `pack` ("*" any run of characters); the
    // extension is "." and letters, as the batch extensions above are.
    bool AnyItemFileOfPack(std::uint32_t pack, std::string_view extension) const;
    // "%.8d_%.5d<ext>" as it exists in the folder, whatever its letter case; nullopt when none.
    std::optional<std::filesystem::path> FindItemFile(std::uint32_t pack, std::uint32_t item,
                                                      std::string_view extension) const;
    // "%.8d.data" as it exists in the folder, whatever its letter case; nullopt when none.
    std::optional<std::filesystem::path> FindDataBlockFile(std::uint32_t pack) const;

  private:
    platform::FolderFileIndex m_files;
    // Of every name, lower-cased, its start up to its first "_" and its end from its last ".":
    // "00000005_.bmp" for "00000005_00002.BMP".
    std::unordered_set<std::string> m_packExtensions;
};

}  // namespace content
