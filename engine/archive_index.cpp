#include "engine/archive_index.h"

#include <bit>
#include <optional>

#include "engine/archive_rebuild.h"
#include "engine/byte_reader.h"
#include "engine/index_records.h"
#include "engine/path_utils.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/path_text.h"

namespace engine {
namespace {

void ShowIndexMessage(const std::string& text) {
    platform::ShowMessage({platform::MessageForm::Application, text, "", platform::MessageButtons::Ok,
                           platform::MessageIcon::Warning});
}

std::uint64_t FromLittleEndian(std::uint64_t raw) {
    return std::endian::native == std::endian::little ? raw : ByteSwap64(raw);
}

// The records are read straight into the entry list; this turns each field from the file's
// byte order into host order.
void ToHostOrder(std::vector<IndexEntry>& entries, bool bigEndianFile) {
    const bool swap = bigEndianFile == (std::endian::native == std::endian::little);
    if (!swap) return;
    for (IndexEntry& entry : entries) {
        entry.offset = ByteSwap64(entry.offset);
        entry.decodedSize = ByteSwap64(entry.decodedSize);
        entry.storedSize = ByteSwap64(entry.storedSize);
        entry.preserved = ByteSwap64(entry.preserved);
    }
}

}  // namespace

bool CompareEntryOffset(const IndexEntry& a, const IndexEntry& b) { return a.offset < b.offset; }

void CArchiveIndex::Reset() {
    m_nRecordCount = 0;
    m_nPartEntryCount.fill(0);
    m_entries.clear();
    m_nPartCount = 0;
}

bool CArchiveIndex::Load(std::string path) {
    m_strIdxPath = std::move(path);
    Reset();
    const std::string unreadable = "无法读取索引文件！\r\n" + m_strIdxPath;
    // A rebuild cut short may have left the data file and this index of two generations.
    if (!CompleteInterruptedRebuild(m_strIdxPath)) {
        ShowIndexMessage("上次重建数据文件时中断，未能完成，数据文件与索引不一致，未打开：\r\n" + m_strIdxPath);
        return false;
    }
    std::optional<platform::File> file = platform::File::Open(platform::PathFromUtf8(m_strIdxPath), platform::FileAccess::Read);
    const std::optional<std::uint64_t> length = file ? file->Size() : std::nullopt;
    if (!length) {
        ShowIndexMessage(unreadable);
        return false;
    }
    const std::uint64_t records = IndexRecordCount(*length);
    if (records > UINT32_MAX) {
        ShowIndexMessage(unreadable);
        return false;
    }
    m_entries.resize(static_cast<std::size_t>(records));
    const std::span<std::uint8_t> recordBytes(reinterpret_cast<std::uint8_t*>(m_entries.data()),
                                              m_entries.size() * sizeof(IndexEntry));
    const std::optional<std::size_t> got = file->ReadAt(kIndexHeaderSize, recordBytes);
    if (!got || *got != recordBytes.size()) {
        Reset();
        ShowIndexMessage(unreadable);
        return false;
    }
    m_nRecordCount = static_cast<std::uint32_t>(records);

    // An index too short to hold record 0 is read little-endian.
    const bool bigEndian =
        !m_entries.empty() && IndexByteOrder(FromLittleEndian(m_entries[0].decodedSize)) == ByteOrder::Big;
    m_bBigEndian = bigEndian ? 1u : 0u;
    ToHostOrder(m_entries, bigEndian);

    m_nPartCount = 1;
    std::size_t part = 0;
    for (std::uint32_t i = 0; i < m_nRecordCount; ++i) {
        const IndexEntry& entry = m_entries[i];
        if (OpensNewPart(i, entry)) {
            ++m_nPartCount;
            if (m_nPartCount > kMaxIndexParts) {
                // This record stays as the last pack, in no part; nothing after it is loaded.
                ShowIndexMessage("超出最大分包数了！");
                m_entries.resize(i + 1);
                break;
            }
            ++part;
        }
        ++m_nPartEntryCount[part];
    }
    m_nPartEntryCount[kAllEntriesSlot] = static_cast<std::uint32_t>(m_entries.size());
    return true;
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
