#pragma once
// Where the bytes of a pack come from: its temporary pack when it has one, else the whole loose
// file, else its entry in the archive's data file. Sizes from the index are checked against the
// data file before anything is read.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "content/open_archive.h"

namespace workbench {

struct PackSource {
    std::filesystem::path path;
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};

// The temporary-pack folder of the open data file, when its packs may be used: none exists, or
// it belongs to the open file. A folder that belongs to another data file is never used.
std::optional<std::filesystem::path> UsableTempPackFolder(const content::OpenArchive& archive);

// True when the folder holds a temporary pack of any of packs 1 to `packCount`.
bool AnyTempPack(const std::filesystem::path& folder, std::uint32_t packCount);

// The source of pack `pack` (1..nPackCount) of the open data file; nullopt, after a message,
// when the file cannot be opened or the pack's index record does not fit the data file.
std::optional<PackSource> ChoosePackSource(const content::OpenArchive& archive, std::uint32_t pack);

}  // namespace workbench
