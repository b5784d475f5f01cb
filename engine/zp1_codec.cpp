// The zp1 container: a 2048-byte header with the chunk table, then the chunk records. A
// compressed record is followed by the next at a multiple of 128, a stored one directly.
#include <algorithm>

#include "engine/codec_messages.h"
#include "engine/entry_codecs.h"
#include "engine/zlib_chunks.h"

namespace engine {
namespace {

constexpr std::uint64_t kTotalOffset = 4;
constexpr std::uint64_t kChunkSizeOffset = 8;
constexpr std::uint64_t kChunkCountOffset = 12;
constexpr std::uint64_t kChunkTableOffset = 16;

ReportedBytes Damaged() { return {std::nullopt, {CodecWarning(kDamagedStreamText)}}; }

ReportedBytes SizeMismatch() { return {std::nullopt, {CodecWarning(kSizeMismatchText)}}; }

}  // namespace

bool HasZp1Magic(std::span<const std::uint8_t> head, ByteOrder order) {
    const std::optional<std::uint32_t> magic = ByteReader(head).U32(0, order);
    // Only the low 24 bits of the first word are compared; a head shorter than 4 bytes is no zp1.
    return magic && (*magic & 0xFFFFFFu) == kZp1Magic;
}

ReportedBytes DecodeZp1(std::span<const std::uint8_t> stored, ByteOrder order) {
    const ByteReader reader(stored);
    // This size check keeps the three unchecked header reads below in range.
    if (reader.Size() < kZp1HeaderSize) return Damaged();
    const std::uint64_t total = *reader.U32(kTotalOffset, order);
    const std::uint64_t chunkSize = *reader.U32(kChunkSizeOffset, order);
    const std::uint32_t chunkCount = *reader.U32(kChunkCountOffset, order);
    // A zero chunk size is refused, as is a total the container's length could not hold: a
    // 4096-byte file may claim at most 4096 × 1032 + 64 = 4,227,136 bytes, which caps the
    // allocation.
    if (chunkSize == 0 || chunkCount > kZp1MaxChunks || total > MaxPlainBytesFor(reader.Size()))
        return Damaged();

    Expected<ByteBuffer> plain = AllocateBuffer(total);
    if (!plain) return {std::nullopt, {plain.Error()}};
    std::uint64_t produced = 0;
    std::uint64_t record = kZp1HeaderSize;
    for (std::uint32_t i = 0; i < chunkCount; ++i) {
        const std::uint64_t length = *reader.U32(kChunkTableOffset + 4ull * i, order);
        const std::optional<std::uint32_t> compressed = reader.U32(record, order);
        if (!compressed) return Damaged();
        const std::uint64_t room = total - produced;
        // A table length equal to the record's own word plus 4 marks a compressed record, and any
        // other length means that many stored bytes. Word 1000 with table 1004 inflates, and the
        // next record lies 1024 further on; table 500 copies 500 bytes, and the next record
        // follows directly.
        if (length == std::uint64_t{*compressed} + 4) {
            const auto stream = reader.Slice(record + 4, *compressed);
            if (!stream) return Damaged();
            // A stream may fill one chunk, but never more than the announced total still leaves.
            const std::uint64_t capacity = std::min(chunkSize, room);
            std::uint64_t got = 0;
            const InflateResult result =
                InflateChunk(*stream,
                             std::span(*plain).subspan(static_cast<std::size_t>(produced),
                                                       static_cast<std::size_t>(capacity)),
                             got);
            // Overflowing the shortened room means the data exceeds the total; overflowing a full
            // chunk is an inflate failure.
            if (result == InflateResult::OutputFull && capacity < chunkSize) return SizeMismatch();
            if (result != InflateResult::Ok) return {std::nullopt, {CodecPlainWarning(kInflateFailedText)}};
            produced += got;
            record += AlignUp(length, kRecordAlignment);
        } else {
            const auto bytes = reader.Slice(record, length);
            if (!bytes) return Damaged();
            // Stored bytes past the announced total are refused, not copied.
            if (length > room) return SizeMismatch();
            std::copy(bytes->begin(), bytes->end(), plain->begin() + static_cast<std::ptrdiff_t>(produced));
            produced += length;
            record += length;
        }
    }
    // Fewer bytes than announced: the announced length stands, its tail reads as zeros.
    ReportedBytes decoded{std::move(*plain), {}};
    if (produced != total) decoded.failures.push_back(CodecWarning(kSizeMismatchText));
    return decoded;
}

ReportedBytes EncodeZp1(std::span<const std::uint8_t> plain, ByteOrder order) {
    const std::uint64_t total = plain.size();
    const std::uint64_t chunkCount = ChunkCount(total, kZp1ChunkSize);
    // Refused before any allocation when the table would need too many chunks.
    if (chunkCount > kZp1MaxChunks) return {std::nullopt, {CodecWarning(kTooLargeToEncodeText)}};
    // The larger of total + 8192 and the header plus the worst-case records, so that the record
    // writes have their room.
    Expected<ByteBuffer> out =
        AllocateBuffer(std::max(total + 8192, kZp1HeaderSize + WorstCaseRecordBytes(total, kZp1ChunkSize)));
    if (!out) return {std::nullopt, {out.Error()}};
    PutU32(*out, 0, kZp1Magic, order);
    PutU32(*out, kTotalOffset, static_cast<std::uint32_t>(total), order);
    PutU32(*out, kChunkSizeOffset, kZp1ChunkSize, order);
    PutU32(*out, kChunkCountOffset, static_cast<std::uint32_t>(chunkCount), order);
    // Every record is written compressed, and its table entry of c + 4 is what DecodeZp1 reads as
    // compressed.
    const std::optional<std::uint64_t> end =
        WriteChunkRecords(plain, kZp1ChunkSize, chunkCount, kChunkTableOffset, kZp1HeaderSize, *out, order);
    if (!end) return {std::nullopt, {CodecWarning(kCompressFailedText)}};
    // Trimmed to the padded end of the last record.
    out->resize(static_cast<std::size_t>(*end));
    return {std::move(*out), {}};
}

}  // namespace engine
