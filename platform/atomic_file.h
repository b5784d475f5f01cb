#pragma once
// Whole-file reads and the one way a whole file is replaced: write beside, flush, rename.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace platform {

class File;

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// The folder that holds `file`: the one to flush after a rename there ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file);

// The side file a replacement of `target` is written to before it is renamed over it.
std::filesystem::path SideFileFor(const std::filesystem::path& target);

// Writes `bytes` to the side file, flushes it, renames it over `target` and flushes the folder.
// On a failure before the rename the target is untouched and the side file is removed; false
// after the rename means the folder could not be flushed (the new bytes may not survive a crash).
bool ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// The same, for a file too large to build in memory first: `write` fills the empty side file
// (piece by piece) and returns false when it could not.
bool ReplaceFileAtomicallyWith(const std::filesystem::path& target, const std::function<bool(File&)>& write);

// Writes `bytes` beside `target` and renames the side file over it, without waiting for the
// disk: for files that can be made again (the batch exports), where a flush per file would
// cost more than the file. A failure leaves `target` untouched and removes the side file.
bool ReplaceFileUnflushed(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace platform
