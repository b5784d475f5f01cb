#include "engine/archive_index.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/archive_rebuild.h"
#include "engine/byte_reader.h"
#include "engine/index_records.h"
#include "engine/path_utils.h"
#include "platform/file.h"
#include "platform/path_text.h"

namespace engine {
namespace {

// The records are read a block at a time, so that a large index is never held twice in memory.
constexpr std::uint64_t kRecordsPerRead = 2048;

// Decodes the first `records` records of the index `file` into `entries` and gives the byte
// order record 0 tells (little-endian for an index too short to hold it); nullopt when the file
// cannot be read.
std::optional<ByteOrder> ReadRecords(const platform::File& file, std::uint64_t records,
                                     std::vector<IndexEntry>& entries) {
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kRecordsPerRead * kIndexRecordSize));
    ByteOrder order = ByteOrder::Little;
    entries.reserve(static_cast<std::size_t>(records));
    for (std::uint64_t first = 0; first < records; first += kRecordsPerRead) {
        const std::span<std::uint8_t> bytes = std::span(block).first(
            static_cast<std::size_t>(std::min(records - first, kRecordsPerRead) * kIndexRecordSize));
        const std::uint64_t start = kIndexHeaderSize + first * kIndexRecordSize;
        const std::optional<std::size_t> got = file.ReadAt(start, bytes);
        if (!got || *got != bytes.size()) return std::nullopt;
        const ByteReader reader(bytes);
        if (first == 0) order = IndexByteOrder(*reader.U64LE(kRecordDecodedSizeField));
        for (std::uint64_t at = 0; at < bytes.size(); at += kIndexRecordSize)
            entries.push_back(*DecodeIndexRecord(reader, at, order));
    }
    return order;
}

}  // namespace

bool CompareEntryOffset(const IndexEntry& a, const IndexEntry& b) { return a.offset < b.offset; }

void CArchiveIndex::Reset() {
    m_nRecordCount = 0;
    m_nPartEntryCount.fill(0);
    m_entries.clear();
    m_nPartCount = 0;
}

Outcome CArchiveIndex::Load(std::string path) {
    m_strIdxPath = std::move(path);
    Reset();
    const Outcome unreadable{false, {{FailureBox::EngineWarning, kIndexUnreadableText, m_strIdxPath}}};
    // A rebuild cut short may have left the data file and this index of two generations.
    // What kept the recovery from its work (an allocation failure) shows before the refusal.
    Outcome recovered = CompleteInterruptedRebuild(m_strIdxPath);
    if (!recovered) {
        recovered.failures.push_back({FailureBox::EngineWarning,
                                      "上次重建数据文件时中断，未能完成，数据文件与索引不一致，未打开：\r\n",
                                      m_strIdxPath});
        return recovered;
    }
    std::optional<platform::File> file = platform::File::Open(platform::PathFromUtf8(m_strIdxPath), platform::FileAccess::Read);
    const std::optional<std::uint64_t> length = file ? file->Size() : std::nullopt;
    if (!length) return unreadable;
    const std::uint64_t records = IndexRecordCount(*length);
    if (records > UINT32_MAX) return unreadable;
    const std::optional<ByteOrder> order = ReadRecords(*file, records, m_entries);
    if (!order) {
        Reset();
        return unreadable;
    }
    m_nRecordCount = static_cast<std::uint32_t>(records);
    m_bBigEndian = *order == ByteOrder::Big ? 1u : 0u;

    m_nPartCount = 1;
    std::size_t part = 0;
    // Counted here and stored once per part: a count kept in the member would be stored anew
    // at every record.
    std::uint32_t inPart = 0;
    Outcome loaded{true, {}};
    for (std::uint32_t i = 0; i < m_nRecordCount; ++i) {
        const IndexEntry& entry = m_entries[i];
        if (OpensNewPart(i, entry)) {
            ++m_nPartCount;
            if (m_nPartCount > kMaxIndexParts) {
                // This record stays as the last pack, in no part; nothing after it is loaded.
                loaded.failures.push_back({FailureBox::EngineWarning, "超出最大分包数了！", {}});
                m_entries.resize(i + 1);
                break;
            }
            m_nPartEntryCount[part++] = std::exchange(inPart, 0);
        }
        ++inPart;
    }
    m_nPartEntryCount[part] = inPart;
    m_nPartEntryCount[kAllEntriesSlot] = static_cast<std::uint32_t>(m_entries.size());
    return loaded;
}

std::span<const IndexEntry> CArchiveIndex::PartEntries(std::size_t part) const {
    std::size_t start = 0;
    for (std::size_t k = 0; k < part; ++k) start += m_nPartEntryCount[k];
    return std::span<const IndexEntry>(m_entries).subspan(start, m_nPartEntryCount[part]);
}

std::size_t CArchiveIndex::PartOfEntry(std::uint32_t i) const {
    std::uint64_t end = 0;
    for (std::size_t k = 0; k < kMaxIndexParts; ++k) {
        end += m_nPartEntryCount[k];
        if (i < end) return k;
    }
    return kMaxIndexParts;
}

std::string CArchiveIndex::GetBinPath() const {
    return PathGetFolder(m_strIdxPath) + PathGetTitle(m_strIdxPath) + ".BIN";
}

std::uint32_t ToArchiveOrder32(std::uint32_t value, ByteOrder order) {
    return order == ByteOrder::Big ? ByteSwap32(value) : value;
}

}  // namespace engine
