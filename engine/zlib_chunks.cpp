/*
 * Wraps zlib's one-shot calls for the chunk records. InflateChunk expands one stream, and
 * WriteCompressedRecord writes one record as its length word and then its stream.
 * WriteChunkRecords lays the records out on 128-byte steps and fills their length table, in an
 * output that WorstCaseRecordBytes sizes.
 */
#include "engine/zlib_chunks.h"

#include <zlib.h>

#include <algorithm>


namespace engine {

InflateResult InflateChunk(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out,
                           std::uint64_t& produced) {
    // Reset first, so that every failure reports zero bytes written.
    produced = 0;
    uLongf capacity = static_cast<uLongf>(out.size());
    // zlib wants a non-null destination even for an empty one.
    std::uint8_t none = 0;
    Bytef* destination = out.empty() ? &none : out.data();
    const int status = uncompress(destination, &capacity, stream.data(), static_cast<uLong>(stream.size()));
    if (status == Z_OK) {
        produced = capacity;
        return InflateResult::Ok;
    }
    // Z_BUF_ERROR is the only status read as a full output; any other failure counts as a damaged
    // stream.
    return status == Z_BUF_ERROR ? InflateResult::OutputFull : InflateResult::Damaged;
}

std::uint64_t WorstCaseRecordBytes(std::uint64_t total, std::uint64_t chunkSize) {
    const std::uint64_t fullChunks = total / chunkSize;
    const std::uint64_t rest = total % chunkSize;
    const auto record = [](std::uint64_t length) {
        // A record is zlib's bound for its chunk plus the 4-byte length word, rounded up to 128;
        // chunkSize must be nonzero.
        return AlignUp(compressBound(static_cast<uLong>(length)) + 4, kRecordAlignment);
    };
    // A total of 10 in chunks of 4 gives two full records and one for the last 2 bytes; a total of
    // 0 still reserves one record, for an empty stream.
    return fullChunks * record(chunkSize) + (rest > 0 || total == 0 ? record(rest) : 0);
}

std::optional<std::uint32_t> WriteCompressedRecord(std::span<const std::uint8_t> chunk,
                                                   std::span<std::uint8_t> output, std::uint64_t recordStart,
                                                   ByteOrder order) {
    if (recordStart + 4 > output.size()) return std::nullopt;
    uLongf capacity = static_cast<uLongf>(output.size() - recordStart - 4);
    const std::uint8_t none = 0;
    const Bytef* source = chunk.empty() ? &none : chunk.data();
    const int status = compress2(output.data() + recordStart + 4, &capacity, source,
                                 static_cast<uLong>(chunk.size()), Z_DEFAULT_COMPRESSION);
    // Too little room after the word makes compress2 fail rather than overrun; the cap keeps c + 4
    // within a u32, and the word is written only on success.
    if (status != Z_OK || capacity > UINT32_MAX - 4) return std::nullopt;
    const auto compressed = static_cast<std::uint32_t>(capacity);
    PutU32(output, recordStart, compressed, order);
    return compressed + 4;
}

std::optional<std::uint64_t> WriteChunkRecords(std::span<const std::uint8_t> plain, std::uint64_t chunkSize,
                                               std::uint64_t chunkCount, std::uint64_t tableOffset,
                                               std::uint64_t firstRecord, std::span<std::uint8_t> output,
                                               ByteOrder order) {
    std::uint64_t record = firstRecord;
    for (std::uint64_t i = 0; i < chunkCount; ++i) {
        // Clamping start to the data makes a chunk past its end compress as empty; 10 bytes in
        // chunks of 4 give lengths 4, 4 and 2.
        const std::uint64_t start = std::min<std::uint64_t>(i * chunkSize, plain.size());
        const std::uint64_t length = std::min<std::uint64_t>(chunkSize, plain.size() - start);
        const std::optional<std::uint32_t> recordLength = WriteCompressedRecord(
            plain.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length)), output, record, order);
        if (!recordLength) return std::nullopt;
        PutU32(output, tableOffset + 4 * i, *recordLength, order);
        // The table keeps the unaligned c + 4 while the next record starts on the 128 step: c = 90
        // stores 94 and moves on by 128.
        record += AlignUp(*recordLength, kRecordAlignment);
    }
    return record;
}

}  // namespace engine
