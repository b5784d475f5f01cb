#pragma once
// The two ways the rebuild lays out the data file. Each writes and flushes the data and sets
// the records of `image`; only InstallAppend goes on to write the index file.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/alloc_or_warn.h"
#include "engine/failure.h"
#include "engine/index_image.h"
#include "platform/file.h"

namespace engine {

inline constexpr std::uint64_t kAppendAlignment = 32;
inline constexpr std::uint64_t kFullRewriteAlignment = 256;

struct RebuildPaths {
    std::filesystem::path folder;  // the temporary packs
    std::filesystem::path dataFile;
    std::string indexPath;  // the data file's owner, as the folder's marker names it
};

// Whether an entry's stored bytes lie within a data file of `length` bytes; an empty entry
// needs none.
bool EntryFitsIn(const IndexEntry& entry, std::uint64_t length);

// The `storedSize` bytes at `offset` of `data`. None when the file is missing or shorter than
// the range, checked before any buffer is asked for, or when reading fails (all without a
// failure), or when no buffer can be had (with the allocation failure).
ReportedBytes ReadDataRange(const std::optional<platform::File>& data, std::uint64_t offset,
                            std::uint64_t storedSize);

// Where an entry i goes when the layout has reached `position`: entries after the first may
// not start at 0, where a non-empty one would begin a new part.
std::uint64_t PlaceEntry(std::uint64_t position, std::uint64_t i, std::uint64_t decodedSize,
                         std::uint64_t alignment);

// Appends the temporary packs behind base and then writes the new index; the append mark
// stands from before the first byte behind base is written until the new index does.
// Both are not done when a read or write fails, and then carry the allocation failure that
// stopped them, if any.
Outcome InstallAppend(IndexImage& image, const RebuildPaths& paths);
Outcome RewriteAllEntries(IndexImage& image, const RebuildPaths& paths,
                          const std::filesystem::path& newDataFile);

}  // namespace engine
