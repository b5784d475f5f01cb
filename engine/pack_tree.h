#pragma once
// The in-memory form of one pack: a tree of nodes whose inner nodes are the containers of the
// pack, and the locators of its frames, sounds and models in walk order.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "engine/alloc_or_warn.h"
#include "engine/entry_codecs.h"
#include "engine/entry_format.h"

namespace engine {

enum class PackNodeKind : std::uint32_t {
    Raw = 0,
    Texture = 1,
    Sound = 0x101,
    G1tContainer = 0x10001,
    LinkContainer = 0x10002,
    TablePack = 0x10003,
    G1lContainer = 0x10004,
    AlignedTablePack = 0x10005,
    G1mModel = 0x10006,
};

// Kinds from 0x10000 up may have children (the G1M model never has any).
inline bool MayHaveChildren(PackNodeKind kind) { return static_cast<std::uint32_t>(kind) >= 0x10000; }
// The five kinds that are split into members and put together again from them.
bool IsSplitContainer(PackNodeKind kind);
// The node kind that a recognised format gives before the ZSND test.
PackNodeKind KindOfFormat(EntryFormat format);

inline constexpr std::size_t kPathEntries = 16;
inline constexpr std::uint32_t kMaxDepth = kPathEntries - 1;
// A path entry is 16 bits wide, so only members 0 to 65535 can be named.
inline constexpr std::uint64_t kMaxMembers = 65536;

using NodePath = std::array<std::uint16_t, kPathEntries>;

struct PackNode {
    PackNodeKind kind = PackNodeKind::Raw;
    // A leaf's decoded bytes; empty for a container whose members have been split off.
    ByteBuffer data;
    // The number of valid bytes in `data`; a split container keeps its decoded length here.
    std::uint32_t size = 0;
    // The length of the node's bytes as stored, before decoding; 0 once a container is split.
    std::uint32_t storedSize = 0;
    // How the stored bytes were compressed; a rebuild encodes the node the same way.
    CompressionKind compression = CompressionKind::None;
    std::vector<PackNode> children;
    // Entry 0 is the root; entry k (1..depth) is the child index taken at level k.
    NodePath path{};
    std::uint32_t depth = 0;
    // A container's leading bytes up to its first member (header and member table); its size is
    // the header length.
    ByteBuffer header;
    // A table pack's bytes behind the last byte its members hold. A rebuild puts them back
    // behind the members, so that member 0 still ends before the pack's end and it loads again.
    ByteBuffer trailer;
    bool modified = false;
    // Copied by each new child from its parent; nothing here reads it.
    std::uint32_t inherited = 0;
};

// What emptying a pack tree keeps of its memory.
enum class KeptMemory {
    None,
    // The largest buffer, which the next LoadRoot reads into when it fits, so that moving from
    // one large pack to the next touches no fresh memory.
    ForNextLoad,
};

struct PackLocator {
    std::uint32_t depth = 0;
    NodePath path{};
};

class CPackTree {
public:
    // The node `locator` names, or nullptr when its depth or indices do not fit the tree.
    PackNode* Resolve(const PackLocator& locator);
    // The node that `locator` names below `node`, which lies at depth `level` (at least 1) on
    // the locator's path; nullptr when the locator does not fit the tree.
    static PackNode* FindChildByPath(const PackLocator& locator, PackNode& node, std::uint32_t level);

    // Gives the named leaf a copy of `bytes` and sets its and the pack's modified flags; the
    // stored size and compression stay. Not done (nothing changed) for a locator that does not
    // fit or a container, nor, with the allocation failure to show, for a buffer that cannot be had.
    Outcome ReplaceNodeData(const PackLocator& locator, std::span<const std::uint8_t> bytes);
    // The same with `bytes` itself taken over instead of a copy, so a large new texture is held
    // once; on false `bytes` is left as it was.
    bool ReplaceNodeDataByMove(const PackLocator& locator, ByteBuffer&& bytes);
    // Releases everything `node` owns and zeroes its kind and lengths.
    static void FreeNode(PackNode& node);

    // Empties the lists and frees the root as FreeNode does; `kept` says what memory stays.
    void Empty(KeptMemory kept);

    // Reads the stored entry of `length` bytes at `offset` of `path`, decodes and splits it into
    // the tree and lists its frames, sounds and models; `byteOrder` (the archive's) becomes the
    // pack's order. The tree and lists are emptied first, keeping memory for this load. A file
    // shorter than the entry, or memory that cannot be had, leaves an empty pack (not done, with
    // the failure to show).
    Outcome LoadRoot(const std::filesystem::path& path, std::uint64_t offset, std::uint32_t length,
                     ByteOrder byteOrder);
    // Decodes a freshly appended member (its `data` holding `storedSize` stored bytes), splits
    // it when it is a container, and lists it; the boxes to show for its decoding, in order.
    std::vector<Failure> ParseNode(PackNode& node);

    // Turns `node` into its stored form in place: `data` holds the rebuilt, re-encoded bytes and
    // the members' data is released. Not done (node unchanged) when it cannot be built.
    Outcome RebuildNode(PackNode& node);
    // Writes the whole pack in its stored form to `path`, beside it first and then renamed over
    // it, and flushes the folder. On success the members' data is released (the pack is reloaded
    // next); on failure the outcome holds what to tell the user and the tree keeps every edit;
    // `path` is untouched unless only the folder's flush failed.
    Outcome SaveToFile(const std::filesystem::path& path);

    std::vector<PackLocator> frames;  // textures and sounds, in walk order
    std::vector<PackLocator> sounds;
    std::vector<PackLocator> models;
    PackNode root;
    // The order of the words of its containers and codecs: read by every parse and rebuild.
    ByteOrder order = ByteOrder::Little;

private:
    // Splits the first `length` bytes of `bytes` (a container of `format`) into `node`'s children
    // and parses each, adding their boxes to `failures`; the largest member may take `bytes`
    // itself instead of a copy. False, with the node, `bytes` and the lists as they were, when
    // the container does not fit its bytes or a copy cannot be had (its failure then added).
    bool SplitInto(PackNode& node, ByteBuffer& bytes, std::size_t length, EntryFormat format,
                   std::vector<Failure>& failures);
    void List(const PackNode& node);
    // A buffer of `length` bytes for the stored entry: the kept one when it fits, else a new one.
    Expected<ByteBuffer> StoredEntryBuffer(std::uint32_t length);

    // Memory kept from the tree last emptied, for the next load.
    ByteBuffer m_keptBuffer;
};

}  // namespace engine
