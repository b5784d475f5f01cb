/*
 * Keeps an index file's bytes in memory and reads or rewrites fixed-size records in place.
 * Counting, decoding and part detection follow the shared rules in index_records.h. Read loads the
 * whole file once, and Bytes hands the edited image back whole.
 */
#include "engine/index_image.h"

#include "engine/index_records.h"
#include "platform/atomic_file.h"

namespace engine {
namespace {

std::uint64_t RecordStart(std::uint64_t i) { return kIndexHeaderSize + kIndexRecordSize * i; }

}  // namespace

std::optional<IndexImage> IndexImage::Read(const std::filesystem::path& path, ByteOrder order) {
    std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return IndexImage(std::move(*bytes), order);
}

std::uint64_t IndexImage::RecordCount() const {
    return IndexRecordCount(m_bytes.size());
}

IndexEntry IndexImage::Record(std::uint64_t i) const {
    // i must be below RecordCount(), because the decoded record is dereferenced without a check.
    return *DecodeIndexRecord(ByteReader(m_bytes), RecordStart(i), m_order);
}

void IndexImage::SetRecord(std::uint64_t i, std::uint64_t offset, std::uint64_t decodedSize,
                           std::uint64_t storedSize) {
    const std::uint64_t at = RecordStart(i);
    PutU64(m_bytes, at + kRecordOffsetField, offset, m_order);
    PutU64(m_bytes, at + kRecordDecodedSizeField, decodedSize, m_order);
    PutU64(m_bytes, at + kRecordStoredSizeField, storedSize, m_order);
}

std::uint64_t IndexImage::PartZeroLength() const {
    const std::uint64_t count = RecordCount();
    // Record 0 never opens a part; offsets 0, 100, then 0 with a size give a part 0 of 2 records.
    for (std::uint64_t i = 1; i < count; ++i)
        if (OpensNewPart(i, Record(i))) return i;
    return count;
}

}  // namespace engine
