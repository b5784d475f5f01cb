#include "engine/index_image.h"

#include "engine/index_records.h"
#include "platform/atomic_file.h"

namespace engine {
namespace {

constexpr std::uint64_t kOffsetField = 0;
constexpr std::uint64_t kDecodedSizeField = 8;
constexpr std::uint64_t kStoredSizeField = 16;
constexpr std::uint64_t kPreservedField = 24;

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
    const ByteReader reader(m_bytes);
    const std::uint64_t at = RecordStart(i);
    return IndexEntry{*reader.U64(at + kOffsetField, m_order), *reader.U64(at + kDecodedSizeField, m_order),
                      *reader.U64(at + kStoredSizeField, m_order),
                      *reader.U64(at + kPreservedField, m_order)};
}

void IndexImage::SetRecord(std::uint64_t i, std::uint64_t offset, std::uint64_t decodedSize,
                           std::uint64_t storedSize) {
    const std::uint64_t at = RecordStart(i);
    PutU64(m_bytes, at + kOffsetField, offset, m_order);
    PutU64(m_bytes, at + kDecodedSizeField, decodedSize, m_order);
    PutU64(m_bytes, at + kStoredSizeField, storedSize, m_order);
}

std::uint64_t IndexImage::PartZeroLength() const {
    const std::uint64_t count = RecordCount();
    for (std::uint64_t i = 1; i < count; ++i)
        if (OpensNewPart(i, Record(i))) return i;
    return count;
}

}  // namespace engine
