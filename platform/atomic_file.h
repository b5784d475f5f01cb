#pragma once
// Whole-file reads and the one way a whole file is replaced: write beside, flush, rename.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// The side file a replacement of `target` is written to before it is renamed over it.
std::filesystem::path SideFileFor(const std::filesystem::path& target);

// Writes `bytes` to the side file, flushes it and renames it over `target`. On failure the
// target is untouched and the side file is removed.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace platform
