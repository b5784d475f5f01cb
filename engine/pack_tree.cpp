/*
 * Classifies node kinds and turns locators into nodes of the tree, then edits or releases what
 * those nodes hold. A locator is walked down `root.children` one path entry per level, and the
 * replace methods use that walk to find their leaf. `Empty` and `StoredEntryBuffer` share
 * `m_keptBuffer`: the first parks the tree's largest buffer there and the second hands it to the
 * next load when the size fits. `List` files each parsed node's locator into the frame, sound or
 * model list.
 */
#include "engine/pack_tree.h"

#include <algorithm>

namespace engine {

// Exactly these five kinds count as split containers; G1mModel does not, although MayHaveChildren
// holds for it.
bool IsSplitContainer(PackNodeKind kind) {
    switch (kind) {
        case PackNodeKind::G1tContainer:
        case PackNodeKind::LinkContainer:
        case PackNodeKind::TablePack:
        case PackNodeKind::G1lContainer:
        case PackNodeKind::AlignedTablePack: return true;
        default: return false;
    }
}

// Texture and Sound never come from here; Other, and any value outside the listed formats, ends as
// Raw.
PackNodeKind KindOfFormat(EntryFormat format) {
    switch (format) {
        case EntryFormat::G1t: return PackNodeKind::G1tContainer;
        case EntryFormat::Link: return PackNodeKind::LinkContainer;
        case EntryFormat::TablePack: return PackNodeKind::TablePack;
        case EntryFormat::G1l: return PackNodeKind::G1lContainer;
        case EntryFormat::AlignedTablePack: return PackNodeKind::AlignedTablePack;
        case EntryFormat::G1m: return PackNodeKind::G1mModel;
        case EntryFormat::Other: break;
    }
    return PackNodeKind::Raw;
}

// Path entry 0 is never read here; path[1] picks a child of the root. Example: depth 2 with path
// {0,3,1} gives root.children[3].children[1].
PackNode* CPackTree::Resolve(const PackLocator& locator) {
    if (locator.depth == 0) return &root;
    // Depth is checked against kMaxDepth before any path entry is indexed, so path[depth] stays
    // inside the 16-entry array.
    if (locator.depth > kMaxDepth || locator.path[1] >= root.children.size()) return nullptr;
    PackNode& child = root.children[locator.path[1]];
    if (locator.depth == 1) return &child;
    return FindChildByPath(locator, child, 1);
}

PackNode* CPackTree::FindChildByPath(const PackLocator& locator, PackNode& node, std::uint32_t level) {
    const std::uint32_t next = level + 1;
    // Level 0 is refused because the root is handled by Resolve; next ≤ depth ≤ 15 keeps
    // path[next] in range.
    if (level == 0 || next > locator.depth || locator.depth > kMaxDepth) return nullptr;
    const std::uint16_t index = locator.path[next];
    if (index >= node.children.size()) return nullptr;
    PackNode& child = node.children[index];
    if (next == locator.depth) return &child;
    // Each call descends one level, so recursion is at most kMaxDepth deep.
    return FindChildByPath(locator, child, next);
}

namespace {

// A container is rebuilt from its members, so bytes given to it would be dropped unseen.
bool TakesData(const PackNode* node, std::size_t size) {
    // The 32-bit limit matches PackNode::size, which receives the length unconverted otherwise.
    return node != nullptr && !IsSplitContainer(node->kind) && size <= UINT32_MAX;
}

}  // namespace

Outcome CPackTree::ReplaceNodeData(const PackLocator& locator, std::span<const std::uint8_t> bytes) {
    // The locator is checked before allocating so no copy is made for a bad target;
    // ReplaceNodeDataByMove resolves it again.
    if (!TakesData(Resolve(locator), bytes.size())) return {};
    Expected<ByteBuffer> copy = AllocateBuffer(bytes.size());
    if (!copy) return {false, {copy.Error()}};
    std::copy(bytes.begin(), bytes.end(), copy->begin());
    // The outcome carries no failure here; a false from the move means the target was refused
    // after the copy.
    return {ReplaceNodeDataByMove(locator, std::move(*copy)), {}};
}

bool CPackTree::ReplaceNodeDataByMove(const PackLocator& locator, ByteBuffer&& bytes) {
    PackNode* node = Resolve(locator);
    if (!TakesData(node, bytes.size())) return false;
    // storedSize and compression are left alone, so a rebuild encodes the new bytes the way the
    // old ones were stored.
    node->modified = true;
    node->size = static_cast<std::uint32_t>(bytes.size());
    node->data = std::move(bytes);
    // The root's flag marks the whole pack as edited, whatever the depth of the leaf.
    root.modified = true;
    return true;
}

void CPackTree::FreeNode(PackNode& node) {
    node.data = ByteBuffer();
    node.header = ByteBuffer();
    node.trailer = ByteBuffer();
    // Swapping with an empty vector gives back the capacity, which clear() would keep; the
    // children are destroyed with it.
    std::vector<PackNode>().swap(node.children);
    node.kind = PackNodeKind::Raw;
    node.size = 0;
    // Path, depth, compression and the flags are left unchanged.
    node.storedSize = 0;
}

namespace {

// Moves the buffer of largest capacity under `node` into `largest` when it is larger still.
void TakeLargestBuffer(PackNode& node, ByteBuffer& largest) {
    // Only a strictly larger capacity is taken, so ties keep the buffer found first in walk order.
    if (node.data.capacity() > largest.capacity()) largest = std::move(node.data);
    for (PackNode& child : node.children) TakeLargestBuffer(child, largest);
}

}  // namespace

// The buffer is taken before FreeNode, because FreeNode would release it with the rest.
void CPackTree::Empty(KeptMemory kept) {
    frames.clear();
    sounds.clear();
    models.clear();
    if (kept == KeptMemory::ForNextLoad) {
        ByteBuffer largest;
        TakeLargestBuffer(root, largest);
        // An empty tree leaves the memory kept before it.
        if (largest.capacity() > 0) m_keptBuffer = std::move(largest);
    } else {
        m_keptBuffer = ByteBuffer();
    }
    FreeNode(root);
}

// The kept buffer is always moved out, so after this call m_keptBuffer is empty whichever branch
// runs.
Expected<ByteBuffer> CPackTree::StoredEntryBuffer(std::uint32_t length) {
    ByteBuffer kept = std::move(m_keptBuffer);
    // A kept buffer more than twice the entry would hold memory the pack does not need.
    if (kept.capacity() >= length && kept.capacity() / 2 <= length) {
        // Example: capacity 100 serves length 60 (50 ≤ 60) but not length 40 (50 > 40) or length
        // 120.
        kept.resize(length);
        return kept;
    }
    kept = ByteBuffer();  // given back before more is asked for
    return AllocateBuffer(length);
}

// A Sound is listed in both frames and sounds; a Texture only in frames; other kinds are not
// listed.
void CPackTree::List(const PackNode& node) {
    const PackLocator locator{node.depth, node.path};
    if (node.kind == PackNodeKind::Texture || node.kind == PackNodeKind::Sound) frames.push_back(locator);
    if (node.kind == PackNodeKind::Sound) sounds.push_back(locator);
    if (node.kind == PackNodeKind::G1mModel) models.push_back(locator);
}

}  // namespace engine
