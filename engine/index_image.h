#pragma once
// The bytes of an index file as read, with its records read and rewritten in place. The
// header, the fields not rewritten and any bytes after the last record stay as they were.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/alloc_or_warn.h"
#include "engine/archive_index.h"
#include "engine/byte_reader.h"

namespace engine {

class IndexImage {
  public:
    static std::optional<IndexImage> Read(const std::filesystem::path& path, ByteOrder order);

    // Every whole record of the file, those beyond a part limit included.
    std::uint64_t RecordCount() const;
    IndexEntry Record(std::uint64_t i) const;
    // Writes offset, decoded size and stored size of record i; its preserved field stays.
    void SetRecord(std::uint64_t i, std::uint64_t offset, std::uint64_t decodedSize,
                   std::uint64_t storedSize);

    // Number of records from the start that form part 0.
    std::uint64_t PartZeroLength() const;

    const ByteBuffer& Bytes() const { return m_bytes; }
    ByteOrder Order() const { return m_order; }

  private:
    IndexImage(ByteBuffer bytes, ByteOrder order) : m_bytes(std::move(bytes)), m_order(order) {}

    ByteBuffer m_bytes;
    ByteOrder m_order;
};

}  // namespace engine
