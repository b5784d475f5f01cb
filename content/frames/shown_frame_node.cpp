/*
 * Small helpers shared by the frame commands: finding a 1-based frame's node, bounding a node's
 * bytes, and reading a file name's extension in lower case.
 */
#include "content/frames/shown_frame_node.h"

#include <algorithm>

#include "platform/path_text.h"

namespace content {

engine::PackNode* ShownFrameNode(engine::CPackTree& pack, std::uint32_t frameNumber) {
    // Frame 0 and any number past the list give nullptr, so callers may index frames[frameNumber -
    // 1] whenever the node is non-null.
    if (frameNumber == 0 || frameNumber > pack.frames.size()) return nullptr;
    return pack.Resolve(pack.frames[frameNumber - 1]);
}

std::span<const std::uint8_t> NodeBytes(const engine::PackNode& node) {
    // The span ends at the smaller of node.size and the stored data, so a size larger than the
    // buffer is clipped rather than read past.
    return std::span<const std::uint8_t>(node.data).first(std::min<std::size_t>(node.size, node.data.size()));
}

std::string LowerExtensionOf(const std::filesystem::path& path) {
    std::string extension = platform::Utf8FromPath(path.filename().extension());
    // Drops the leading dot, so "A.PNG" becomes "PNG" and then "png".
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

}  // namespace content
