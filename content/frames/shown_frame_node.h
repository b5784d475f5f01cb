#pragma once
// Finding the node of the frame the preview shows, and the bytes it holds.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/pack_tree.h"

namespace content {

// The node of frame `frameNumber` (1-based) of `pack`, or nullptr when there is no such frame.
engine::PackNode* ShownFrameNode(engine::CPackTree& pack, std::uint32_t frameNumber);

// The node's valid bytes.
std::span<const std::uint8_t> NodeBytes(const engine::PackNode& node);

// The extension of the path's file name without its dot, in ASCII lower case ("" for none).
std::string LowerExtensionOf(const std::filesystem::path& path);

}  // namespace content
