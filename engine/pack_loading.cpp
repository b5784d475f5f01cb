// Loading a stored entry into the pack tree: decode, recognise, split, recurse, list.
#include <algorithm>
#include <cstring>

#include "engine/container_formats.h"
#include "engine/engine_boxes.h"
#include "engine/mapped_file.h"
#include "engine/pack_tree.h"
#include "engine/table_packs.h"
#include "platform/path_text.h"

namespace engine {
namespace {

// The codec recognises a method from this many leading bytes.
constexpr std::uint64_t kSniffLength = 0x8000;

bool IsContainerFormat(EntryFormat format) {
    return format != EntryFormat::Other && format != EntryFormat::G1m;
}

// A copy of `bytes`; none, with the allocation failure in `failures`, when memory ran out.
std::optional<ByteBuffer> CopyOut(std::span<const std::uint8_t> bytes, std::vector<Failure>& failures) {
    Expected<ByteBuffer> copy = AllocateBuffer(bytes.size());
    if (!copy) {
        failures.push_back(copy.Error());
        return std::nullopt;
    }
    std::copy(bytes.begin(), bytes.end(), copy->begin());
    return std::move(*copy);
}

// The member that takes over its container's buffer instead of a copy: the largest, when it
// holds at least half of the container, so that the memory it keeps is mostly its own.
std::optional<std::size_t> MemberTakingTheBuffer(const ContainerSplit& split, std::size_t length) {
    const auto largest =
        std::max_element(split.members.begin(), split.members.end(),
                         [](const MemberSpan& a, const MemberSpan& b) { return a.length < b.length; });
    if (largest == split.members.end() || largest->length == 0 || largest->length * 2 < length)
        return std::nullopt;
    return static_cast<std::size_t>(largest - split.members.begin());
}

// The member's bytes in the container's own buffer: moved to its front, which costs no new
// memory, and the buffer cut to them.
ByteBuffer TakeMemberBytes(ByteBuffer& bytes, const MemberSpan& member) {
    ByteBuffer taken = std::move(bytes);
    const auto offset = static_cast<std::size_t>(member.offset);
    const auto length = static_cast<std::size_t>(member.length);
    if (offset != 0) std::memmove(taken.data(), taken.data() + offset, length);
    taken.resize(length);
    return taken;
}

// The plain bytes of a stored entry. A stored entry whose method is recognised but whose
// stream does not decode stays as stored; `recognisable` tells whether it may be split.
struct PlainEntry {
    CompressionKind compression = CompressionKind::None;
    std::optional<ByteBuffer> decoded;  // absent: the stored bytes are the plain bytes
    bool recognisable = true;
    std::vector<Failure> failures;  // the decoding's boxes to show
};

PlainEntry DecodeEntry(std::span<const std::uint8_t> stored, ByteOrder order) {
    PlainEntry entry;
    const CompressionKind sniffed = SniffCompression(
        stored.first(static_cast<std::size_t>(std::min<std::uint64_t>(stored.size(), kSniffLength))),
        stored.size(), order);
    DecodedEntry decoded = DecodeStoredEntry(stored, order);
    entry.failures = std::move(decoded.failures);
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

}  // namespace

bool CPackTree::SplitInto(PackNode& node, ByteBuffer& bytes, std::size_t length, EntryFormat format,
                          std::vector<Failure>& failures) {
    // Members of a container at the deepest level could not be named by a locator.
    if (node.depth >= kMaxDepth) return false;
    const std::span<const std::uint8_t> content = std::span<const std::uint8_t>(bytes).first(length);
    const std::optional<ContainerSplit> split = SplitContainer(format, content, order);
    if (!split) return false;
    std::optional<ByteBuffer> header = CopyOut(content.first(static_cast<std::size_t>(split->headerLength)), failures);
    if (!header) return false;
    std::optional<ByteBuffer> trailer = ByteBuffer();
    if (format == EntryFormat::TablePack)
        trailer = CopyOut(content.subspan(static_cast<std::size_t>(TablePackTrailerStart(*split))), failures);
    if (!trailer) return false;

    // Every other member is copied out before the buffer is given away, so a copy that cannot be
    // had leaves the node and its bytes as they were.
    const std::optional<std::size_t> taker = MemberTakingTheBuffer(*split, length);
    std::vector<ByteBuffer> memberBytes(split->members.size());
    for (std::size_t i = 0; i < split->members.size(); ++i) {
        if (i == taker) continue;
        const MemberSpan& member = split->members[i];
        std::optional<ByteBuffer> copy = CopyOut(
            content.subspan(static_cast<std::size_t>(member.offset), static_cast<std::size_t>(member.length)),
            failures);
        if (!copy) return false;
        memberBytes[i] = std::move(*copy);
    }
    if (taker) memberBytes[*taker] = TakeMemberBytes(bytes, split->members[*taker]);

    std::vector<PackNode> children;
    children.reserve(split->members.size());
    for (std::size_t i = 0; i < split->members.size(); ++i) {
        PackNode& child = children.emplace_back();
        child.kind = format == EntryFormat::G1t ? PackNodeKind::Texture : PackNodeKind::Raw;
        child.data = std::move(memberBytes[i]);
        child.size = static_cast<std::uint32_t>(split->members[i].length);
        child.storedSize = child.size;
        child.depth = node.depth + 1;
        child.path = node.path;
        child.path[child.depth] = format == EntryFormat::G1l ? 0 : static_cast<std::uint16_t>(i);
        child.inherited = node.inherited;
        std::vector<Failure> childFailures = ParseNode(child);
        failures.insert(failures.end(), childFailures.begin(), childFailures.end());
    }
    node.kind = KindOfFormat(format);
    node.header = std::move(*header);
    node.trailer = std::move(*trailer);
    node.children = std::move(children);
    return true;
}

std::vector<Failure> CPackTree::ParseNode(PackNode& node) {
    node.modified = false;
    node.header = ByteBuffer();
    node.trailer = ByteBuffer();
    node.storedSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(node.storedSize, node.data.size()));
    PlainEntry plain = DecodeEntry(std::span(node.data).first(node.storedSize), order);
    std::vector<Failure> failures = std::move(plain.failures);
    node.compression = plain.compression;
    if (plain.decoded) node.data = std::move(*plain.decoded);
    node.size = static_cast<std::uint32_t>(plain.decoded ? node.data.size() : node.storedSize);

    // A texture of a G1T is never examined further.
    if (node.kind == PackNodeKind::Raw && plain.recognisable) {
        const std::span<const std::uint8_t> content = std::span(node.data).first(node.size);
        const EntryFormat format = DetectEntryFormat(content, order);
        if (IsContainerFormat(format)) {
            if (SplitInto(node, node.data, node.size, format, failures)) {
                node.storedSize = 0;
                node.data = ByteBuffer();
            }
        } else {
            node.kind = LeafKind(format, content);
        }
    }
    List(node);
    return failures;
}

Outcome CPackTree::LoadRoot(const std::filesystem::path& path, std::uint64_t offset, std::uint32_t length,
                            ByteOrder byteOrder) {
    order = byteOrder;
    Empty(KeptMemory::ForNextLoad);
    root = PackNode();

    CMappedFile file;
    file.Open(path);
    file.m_nPosition = offset;
    Expected<ByteBuffer> storedBuffer = StoredEntryBuffer(length);
    if (!storedBuffer) return {false, {storedBuffer.Error()}};
    std::optional<ByteBuffer> stored = std::move(*storedBuffer);
    if (file.Read(*stored) != length)
        return {false, {{FailureBox::EngineWarning, kFileReadFailedText, platform::Utf8FromPath(path)}}};
    root.size = length;
    root.storedSize = length;

    PlainEntry plain = DecodeEntry(*stored, order);
    Outcome loaded{true, std::move(plain.failures)};
    root.compression = plain.compression;
    ByteBuffer content = plain.decoded ? std::move(*plain.decoded) : std::move(*stored);
    stored.reset();

    const EntryFormat format = plain.recognisable ? DetectEntryFormat(content, order) : EntryFormat::Other;
    if (IsContainerFormat(format) && SplitInto(root, content, content.size(), format, loaded.failures)) {
        root.storedSize = 0;  // `size` keeps the stored length
        return loaded;
    }
    if (plain.recognisable) root.kind = LeafKind(format, content);
    root.size = static_cast<std::uint32_t>(content.size());
    root.storedSize = root.size;
    root.data = std::move(content);
    List(root);
    return loaded;
}

}  // namespace engine
