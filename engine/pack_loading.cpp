// Loading a stored entry into the pack tree: decode, recognise, split, recurse, list.
#include <algorithm>

#include "engine/container_formats.h"
#include "engine/mapped_file.h"
#include "engine/pack_tree.h"
#include "engine/table_packs.h"
#include "platform/message_sink.h"
#include "platform/path_text.h"

namespace engine {
namespace {

// The codec recognises a method from this many leading bytes.
constexpr std::uint64_t kSniffLength = 0x8000;

bool IsContainerFormat(EntryFormat format) {
    return format != EntryFormat::Other && format != EntryFormat::G1m;
}

std::optional<ByteBuffer> CopyOut(std::span<const std::uint8_t> bytes) {
    std::optional<ByteBuffer> copy = AllocOrWarn(bytes.size());
    if (copy) std::copy(bytes.begin(), bytes.end(), copy->begin());
    return copy;
}

// The plain bytes of a stored entry. A stored entry whose method is recognised but whose
// stream does not decode stays as stored; `recognisable` tells whether it may be split.
struct PlainEntry {
    CompressionKind compression = CompressionKind::None;
    std::optional<ByteBuffer> decoded;  // absent: the stored bytes are the plain bytes
    bool recognisable = true;
};

PlainEntry DecodeEntry(std::span<const std::uint8_t> stored, ByteOrder order) {
    PlainEntry entry;
    const CompressionKind sniffed = SniffCompression(
        stored.first(static_cast<std::size_t>(std::min<std::uint64_t>(stored.size(), kSniffLength))),
        stored.size(), order);
    DecodedEntry decoded = DecodeStoredEntry(stored, order);
    if (decoded.compression != CompressionKind::None && decoded.plain.size() <= UINT32_MAX) {
        entry.compression = decoded.compression;
        entry.decoded = std::move(decoded.plain);
    } else {
        entry.recognisable = sniffed == CompressionKind::None;
    }
    return entry;
}

// The kind of a leaf from its format: a G1M model, a ZSND sound, or raw bytes.
PackNodeKind LeafKind(EntryFormat format, std::span<const std::uint8_t> content) {
    if (format == EntryFormat::G1m) return PackNodeKind::G1mModel;
    if (format == EntryFormat::Other && IsZsndStream(content)) return PackNodeKind::Sound;
    return PackNodeKind::Raw;
}

void ShowReadFailure(const std::filesystem::path& path) {
    platform::ShowMessage({platform::MessageForm::Application, "文件读取失败！\n " + platform::Utf8FromPath(path), "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Warning});
}

}  // namespace

bool CPackTree::SplitInto(PackNode& node, std::span<const std::uint8_t> content, EntryFormat format) {
    // Members of a container at the deepest level could not be named by a locator.
    if (node.depth >= kMaxDepth) return false;
    const std::optional<ContainerSplit> split = SplitContainer(format, content, order);
    if (!split) return false;
    std::optional<ByteBuffer> header = CopyOut(content.first(static_cast<std::size_t>(split->headerLength)));
    if (!header) return false;
    std::optional<ByteBuffer> trailer = ByteBuffer();
    if (format == EntryFormat::TablePack)
        trailer = CopyOut(content.subspan(static_cast<std::size_t>(TablePackTrailerStart(*split))));
    if (!trailer) return false;

    const std::size_t listed[] = {frames.size(), sounds.size(), models.size()};
    std::vector<PackNode> children;
    children.reserve(split->members.size());
    for (std::size_t i = 0; i < split->members.size(); ++i) {
        const MemberSpan& member = split->members[i];
        std::optional<ByteBuffer> bytes = CopyOut(
            content.subspan(static_cast<std::size_t>(member.offset), static_cast<std::size_t>(member.length)));
        if (!bytes) {
            frames.resize(listed[0]);
            sounds.resize(listed[1]);
            models.resize(listed[2]);
            return false;
        }
        PackNode& child = children.emplace_back();
        child.kind = format == EntryFormat::G1t ? PackNodeKind::Texture : PackNodeKind::Raw;
        child.data = std::move(*bytes);
        child.size = static_cast<std::uint32_t>(member.length);
        child.storedSize = child.size;
        child.depth = node.depth + 1;
        child.path = node.path;
        child.path[child.depth] = format == EntryFormat::G1l ? 0 : static_cast<std::uint16_t>(i);
        child.inherited = node.inherited;
        ParseNode(child);
    }
    node.kind = KindOfFormat(format);
    node.header = std::move(*header);
    node.trailer = std::move(*trailer);
    node.children = std::move(children);
    return true;
}

void CPackTree::ParseNode(PackNode& node) {
    node.modified = false;
    node.header = ByteBuffer();
    node.trailer = ByteBuffer();
    node.storedSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(node.storedSize, node.data.size()));
    PlainEntry plain = DecodeEntry(std::span(node.data).first(node.storedSize), order);
    node.compression = plain.compression;
    if (plain.decoded) node.data = std::move(*plain.decoded);
    node.size = static_cast<std::uint32_t>(plain.decoded ? node.data.size() : node.storedSize);

    // A texture of a G1T is never examined further.
    if (node.kind == PackNodeKind::Raw && plain.recognisable) {
        const std::span<const std::uint8_t> content = std::span(node.data).first(node.size);
        const EntryFormat format = DetectEntryFormat(content, order);
        if (IsContainerFormat(format)) {
            if (SplitInto(node, content, format)) {
                node.storedSize = 0;
                node.data = ByteBuffer();
            }
        } else {
            node.kind = LeafKind(format, content);
        }
    }
    List(node);
}

bool CPackTree::LoadRoot(const std::filesystem::path& path, std::uint64_t offset, std::uint32_t length,
                         ByteOrder byteOrder) {
    order = byteOrder;
    frames.clear();
    sounds.clear();
    models.clear();
    root = PackNode();

    CMappedFile file;
    file.Open(path);
    file.m_nPosition = offset;
    std::optional<ByteBuffer> stored = AllocOrWarn(length);
    if (!stored) return false;
    if (file.Read(*stored) != length) {
        ShowReadFailure(path);
        return false;
    }
    root.size = length;
    root.storedSize = length;

    PlainEntry plain = DecodeEntry(*stored, order);
    root.compression = plain.compression;
    ByteBuffer content = plain.decoded ? std::move(*plain.decoded) : std::move(*stored);
    stored.reset();

    const EntryFormat format = plain.recognisable ? DetectEntryFormat(content, order) : EntryFormat::Other;
    if (IsContainerFormat(format) && SplitInto(root, content, format)) {
        root.storedSize = 0;  // `size` keeps the stored length
        return true;
    }
    if (plain.recognisable) root.kind = LeafKind(format, content);
    root.size = static_cast<std::uint32_t>(content.size());
    root.storedSize = root.size;
    root.data = std::move(content);
    List(root);
    return true;
}

}  // namespace engine
