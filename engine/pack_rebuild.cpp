// Turning the pack tree back into stored bytes: containers put together from their members with
// new tables, every node encoded again with the compression its stored bytes had.
#include <algorithm>
#include <array>
#include <new>

#include "engine/container_formats.h"
#include "engine/pack_tree.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace engine {
namespace {

// Clamped to the data held, so a node whose data was released yields no bytes rather than reading
// past the buffer.
std::span<const std::uint8_t> LeafBytes(const PackNode& node) {
    return std::span(node.data).first(std::min<std::size_t>(node.size, node.data.size()));
}

// A leaf stored uncompressed is its own stored form; it needs no copy.
bool IsPlainLeaf(const PackNode& node) {
    return !IsSplitContainer(node.kind) && node.compression == CompressionKind::None;
}

// Declared ahead because it and BuildContainer call each other, one level per nested container.
std::optional<ByteBuffer> StoredBytesOf(const PackNode& node, ByteOrder order, std::vector<Failure>& failures);

// The container's plain bytes: the header copy with new table values, then the members'
// stored forms back to back with the padding of the kind, then the bytes kept behind them.
std::optional<ByteBuffer> BuildContainer(const PackNode& node, ByteOrder order, std::vector<Failure>& failures) {
    // This is only a reservation hint: each child counts its plain size plus 16 for padding,
    // capped at the 32-bit range.
    std::uint64_t estimate = node.header.size() + node.trailer.size();
    for (const PackNode& child : node.children) estimate += std::uint64_t{child.size} + 16;
    ByteBuffer content;
    content.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(estimate, UINT32_MAX)));
    content.assign(node.header.begin(), node.header.end());

    std::vector<std::uint64_t> lengths;
    lengths.reserve(node.children.size());
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        const PackNode& child = node.children[i];
        std::optional<ByteBuffer> rebuilt;
        // Uncompressed leaves are used in place; any other child is built, and a failure there
        // fails the whole container.
        if (!IsPlainLeaf(child) && !(rebuilt = StoredBytesOf(child, order, failures))) return std::nullopt;
        const std::span<const std::uint8_t> bytes = rebuilt ? std::span<const std::uint8_t>(*rebuilt) : LeafBytes(child);
        lengths.push_back(bytes.size());
        content.insert(content.end(), bytes.begin(), bytes.end());
        content.resize(content.size() + PaddingAfterMember(node.kind, i, node.children.size(), bytes.size()));
        // Checked after each member, so the build stops as soon as the content leaves the 32-bit
        // range.
        if (!FitsWord(content.size())) return std::nullopt;
    }
    content.insert(content.end(), node.trailer.begin(), node.trailer.end());
    if (!FitsWord(content.size())) return std::nullopt;
    const ContainerLayout layout = LayOutMembers(node.kind, node.header.size(), lengths);
    // The table is written over the header bytes copied in at the front of the content, once the
    // length of every member is known.
    if (!WriteContainerTable(node.kind, std::span(content).first(node.header.size()), layout, order))
        return std::nullopt;
    return content;
}

// The node's stored form; none when it cannot be built, the encoders' boxes going to `failures`.
std::optional<ByteBuffer> StoredBytesOf(const PackNode& node, ByteOrder order, std::vector<Failure>& failures) {
    ReportedBytes stored;
    if (IsSplitContainer(node.kind)) {
        std::optional<ByteBuffer> content = BuildContainer(node, order, failures);
        if (!content) return std::nullopt;
        // An uncompressed container is stored as its content unchanged; otherwise it is encoded
        // again with the node's recorded compression.
        stored = node.compression == CompressionKind::None
                     ? ReportedBytes{std::move(content), {}}
                     : EncodeStoredEntry(*content, node.compression, order);
    } else {
        stored = EncodeStoredEntry(LeafBytes(node), node.compression, order);
    }
    failures.insert(failures.end(), stored.failures.begin(), stored.failures.end());
    // The encoder's boxes are kept even when the result is dropped for exceeding 32 bits.
    if (stored.result && !FitsWord(stored.result->size())) return std::nullopt;
    return std::move(stored.result);
}

// Streams an uncompressed container root member by member, so that only one member's stored
// form is held at a time; the header goes last, once the table is known.
bool WriteContainerRoot(platform::File& file, const PackNode& root, ByteOrder order,
                        std::vector<Failure>& failures) {
    // The old header holds the front of the file until the new table is known; it is written again
    // with the new table at the end.
    if (!file.WriteAt(0, root.header)) return false;
    static constexpr std::array<std::uint8_t, 16> kZeros{};
    std::uint64_t position = root.header.size();
    std::vector<std::uint64_t> lengths;
    lengths.reserve(root.children.size());
    for (std::size_t i = 0; i < root.children.size(); ++i) {
        const PackNode& child = root.children[i];
        std::optional<ByteBuffer> rebuilt;
        if (!IsPlainLeaf(child) && !(rebuilt = StoredBytesOf(child, order, failures))) return false;
        const std::span<const std::uint8_t> bytes = rebuilt ? std::span<const std::uint8_t>(*rebuilt) : LeafBytes(child);
        // The padding is written from a 16-byte zero block, so it must be at most 16 bytes here.
        const std::uint64_t padding = PaddingAfterMember(root.kind, i, root.children.size(), bytes.size());
        if (!file.WriteAt(position, bytes) ||
            !file.WriteAt(position + bytes.size(), std::span(kZeros).first(static_cast<std::size_t>(padding))))
            return false;
        lengths.push_back(bytes.size());
        position += bytes.size() + padding;
    }
    if (!file.WriteAt(position, root.trailer)) return false;
    ByteBuffer header = root.header;
    const ContainerLayout layout = LayOutMembers(root.kind, header.size(), lengths);
    return WriteContainerTable(root.kind, header, layout, order) && file.WriteAt(0, header);
}

bool WritePack(const std::filesystem::path& path, const PackNode& root, ByteOrder order,
               std::vector<Failure>& failures) {
    std::optional<platform::File> file = platform::File::Open(path, platform::FileAccess::CreateEmpty);
    if (!file) return false;
    bool written = false;
    // An uncompressed container root is streamed, an uncompressed leaf is written directly, and
    // anything else is built whole in memory before one write.
    if (IsSplitContainer(root.kind) && root.compression == CompressionKind::None) {
        written = WriteContainerRoot(*file, root, order, failures);
    } else if (IsPlainLeaf(root)) {
        written = file->WriteAt(0, LeafBytes(root));
    } else {
        const std::optional<ByteBuffer> stored = StoredBytesOf(root, order, failures);
        written = stored && file->WriteAt(0, *stored);
    }
    return written && file->Flush();
}

// Drops the data of the node and every descendant; the tree, headers and trailers stay.
void ReleaseData(PackNode& node) {
    node.data = ByteBuffer();
    for (PackNode& child : node.children) ReleaseData(child);
}

}  // namespace

Outcome CPackTree::RebuildNode(PackNode& node) {
    Outcome rebuilt;
    std::optional<ByteBuffer> stored;
    try {
        stored = StoredBytesOf(node, order, rebuilt.failures);
    } catch (const std::bad_alloc&) {
        rebuilt.failures.push_back(AllocationFailureOf(node.size));
    }
    // On failure the node and its children keep their data untouched.
    if (!stored) return rebuilt;
    // After success the node's data holds the whole stored form, so the children's copies are
    // released; the children themselves stay.
    for (PackNode& child : node.children) ReleaseData(child);
    node.size = static_cast<std::uint32_t>(stored->size());
    node.data = std::move(*stored);
    rebuilt.done = true;
    return rebuilt;
}

Outcome CPackTree::SaveToFile(const std::filesystem::path& path) {
    Outcome saved;
    const std::filesystem::path side = platform::SideFileFor(path);
    try {
        // Everything is written to a side file first, so the file at `path` is replaced only by
        // the rename below.
        saved.done = WritePack(side, root, order, saved.failures);
    } catch (const std::bad_alloc&) {
        saved.failures.push_back(AllocationFailureOf(root.size));
    }
    // The rename and folder flush follow only a successful write; any failed step removes the side
    // file and adds an error box naming the path.
    saved.done = saved.done && platform::RenameReplacing(side, path) &&
                 platform::FlushFolder(platform::FolderOf(path));
    if (!saved.done) {
        platform::RemoveFile(side);
        saved.failures.push_back(
            {FailureBox::EngineError, "数据包写入失败！\r\n", platform::Utf8FromPath(path)});
        return saved;
    }
    // After a save the data of the whole tree is dropped, the root's included.
    ReleaseData(root);
    return saved;
}

}  // namespace engine
