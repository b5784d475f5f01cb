#pragma once
// The in-memory form of "LINKDATA.IDX": where every pack's stored bytes lie in the data file,
// how the entries fall into parts, and the archive's byte order.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/byte_reader.h"
#include "engine/failure.h"

namespace engine {

inline constexpr std::uint64_t kIndexHeaderSize = 32;
inline constexpr std::uint64_t kIndexRecordSize = 32;
inline constexpr std::uint32_t kMaxIndexParts = 7;
// Slot of m_nPartEntryCount that counts every loaded entry.
inline constexpr std::size_t kAllEntriesSlot = 7;

// The four fields of one index record, in host order; laid out like the record itself.
struct IndexEntry {
    std::uint64_t offset = 0;
    std::uint64_t decodedSize = 0;
    std::uint64_t storedSize = 0;
    std::uint64_t preserved = 0;
};
static_assert(sizeof(IndexEntry) == 32);

// Followed by the index file's path.
inline constexpr std::string_view kIndexUnreadableText = "无法读取索引文件！\r\n";

bool CompareEntryOffset(const IndexEntry& a, const IndexEntry& b);

// Parts are consecutive runs of the entries, so they are kept as counts over the one entry list
// rather than as copies. The offset-sorted copies that only an unused rebuild mode read are
// not kept.
class CArchiveIndex {
public:
    // Empties the entry lists. The byte order stays that of the archive loaded last, which a
    // loose file of the same game shares.
    void Reset();
    // Replaces the content with the entries of the index file at `path` and sets the byte order.
    // A rebuild that was cut short is completed or undone first. An index that cannot be read,
    // or a rebuild that cannot be completed, leaves the index empty (not done, with its failures);
    // a load that stops at the part limit is done with a warning. Shows no box.
    Outcome Load(std::string path);
    std::string GetBinPath() const;
    // The order of the index's records and of every word of the archive's own formats.
    ByteOrder Order() const { return m_bBigEndian != 0 ? ByteOrder::Big : ByteOrder::Little; }

    std::uint32_t PackCount() const { return m_nPartEntryCount[kAllEntriesSlot]; }
    // Pack n counted from 1; n must lie in 1..PackCount().
    const IndexEntry& Pack(std::uint32_t n) const { return m_entries[n - 1]; }
    // The entries of part k (0..6) in index order.
    std::span<const IndexEntry> PartEntries(std::size_t part) const;
    // The part (0..6) that entry i (from 0) lies in; kMaxIndexParts for the record that
    // would have opened an eighth part.
    std::size_t PartOfEntry(std::uint32_t i) const;

    std::uint32_t m_nRecordCount = 0;
    // [0..6]: entries in part 0..6; [7]: all loaded entries, the pack count.
    std::array<std::uint32_t, 8> m_nPartEntryCount{};
    // Every loaded entry in index order: pack n is m_entries[n - 1].
    std::vector<IndexEntry> m_entries;
    // 1 to 7, or 8 after a load that stopped at the part limit.
    std::uint32_t m_nPartCount = 0;
    std::string m_strIdxPath;
    // 1 while the archive loaded last is big-endian; set only by Load.
    std::uint32_t m_bBigEndian = 0;
};

// `value` in the archive byte order `order`: its bytes reversed for a big-endian archive.
std::uint32_t ToArchiveOrder32(std::uint32_t value, ByteOrder order);

}  // namespace engine
