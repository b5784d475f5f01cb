// The ChunkedZlib container: chunk size, chunk count and total, the chunk table, then the
// chunk records from a multiple of 128 on, each record beginning at a multiple of 128.
#include <algorithm>

#include "engine/codec_messages.h"
#include "engine/entry_codecs.h"
#include "engine/zlib_chunks.h"

namespace engine {
namespace {

constexpr std::uint64_t kChunkSizeOffset = 0;
constexpr std::uint64_t kChunkCountOffset = 4;
constexpr std::uint64_t kTotalOffset = 8;
constexpr std::uint64_t kChunkTableOffset = 12;
constexpr std::uint8_t kZlibHeaderByte = 0x78;
constexpr std::uint64_t kMinimumLength = 32;

// chunkCount is at most 2^32 - 1, so 4 * chunkCount + 12 cannot overflow 64 bits.
std::uint64_t DataStart(std::uint64_t chunkCount) {
    return AlignUp(kChunkTableOffset + 4 * chunkCount, kRecordAlignment);
}

// A compressed record is a 4-byte stream length followed by the stream: its table length must
// equal that length plus 4, and the stream must start with the zlib header byte. Any other record
// is copied raw for its table length.
bool IsCompressedRecord(const ByteReader& reader, std::uint64_t record, std::uint64_t tableLength,
                        std::uint32_t compressed) {
    return tableLength == std::uint64_t{compressed} + 4 && reader.U8(record + 4) == kZlibHeaderByte;
}

ReportedBytes Damaged() { return {std::nullopt, {CodecWarning(kDamagedStreamText)}}; }

ReportedBytes Overflow() { return {std::nullopt, {CodecPlainWarning(kOverflowText)}}; }

}  // namespace

// Reads only from head, which may be shorter than the whole entry: a head too short for either
// field gives false. The first record must be a compressed one for the container to be recognised.
bool ProbeChunkedZlib(std::span<const std::uint8_t> head, std::uint64_t fullLength, ByteOrder order) {
    const ByteReader reader(head);
    const std::optional<std::uint32_t> chunkCount = reader.U32(kChunkCountOffset, order);
    const std::optional<std::uint32_t> firstLength = reader.U32(kChunkTableOffset, order);
    if (fullLength < kMinimumLength || !chunkCount || !firstLength) return false;
    const std::uint64_t dataStart = DataStart(*chunkCount);
    if (fullLength < dataStart + 8 || dataStart > kChunkedZlibMaxDataStart) return false;
    const std::optional<std::uint32_t> compressed = reader.U32(dataStart, order);
    return compressed && IsCompressedRecord(reader, dataStart, *firstLength, *compressed);
}

// The probe on the whole buffer requires at least kMinimumLength bytes and dataStart + 8, so the
// unchecked dereferences of the header fields and table slots below stay in range.
ReportedBytes DecodeChunkedZlib(std::span<const std::uint8_t> stored, ByteOrder order) {
    if (!ProbeChunkedZlib(stored, stored.size(), order)) return Damaged();
    const ByteReader reader(stored);
    const std::uint64_t chunkSize = *reader.U32(kChunkSizeOffset, order);
    const std::uint32_t chunkCount = *reader.U32(kChunkCountOffset, order);
    const std::uint64_t total = *reader.U32(kTotalOffset, order);
    // The claimed total is held against what an entry of this length could honestly expand to
    // before anything is allocated.
    const std::uint64_t honestMost = MaxPlainBytesFor(reader.Size());
    if (chunkSize == 0 || total > honestMost) return Damaged();

    // Room for one chunk beyond the total, so that a last chunk which passes it is kept whole.
    Expected<ByteBuffer> plain = AllocateBuffer(total + std::min(chunkSize, honestMost));
    if (!plain) return {std::nullopt, {plain.Error()}};
    std::uint64_t produced = 0;
    std::uint64_t record = DataStart(chunkCount);
    for (std::uint32_t i = 0; i < chunkCount; ++i) {
        const std::uint64_t length = *reader.U32(kChunkTableOffset + 4ull * i, order);
        const std::optional<std::uint32_t> compressed = reader.U32(record, order);
        if (!compressed) return Damaged();
        const std::uint64_t room = plain->size() - produced;
        std::uint64_t got = 0;
        if (IsCompressedRecord(reader, record, length, *compressed)) {
            const auto stream = reader.Slice(record + 4, *compressed);
            if (!stream) return Damaged();
            // Inflation is capped at one chunk and at the space left, so a stream that expands too
            // far cannot write past the buffer.
            const std::uint64_t capacity = std::min(chunkSize, room);
            const InflateResult result =
                InflateChunk(*stream,
                             std::span(*plain).subspan(static_cast<std::size_t>(produced),
                                                       static_cast<std::size_t>(capacity)),
                             got);
            if (result != InflateResult::Ok) return {std::nullopt, {CodecPlainWarning(kInflateFailedText)}};
        } else {
            const auto bytes = reader.Slice(record, length);
            if (!bytes) return Damaged();
            // A raw chunk that would not fit is reported as overflow, not cut short.
            if (length > room) return Overflow();
            std::copy(bytes->begin(), bytes->end(), plain->begin() + static_cast<std::ptrdiff_t>(produced));
            got = length;
        }
        // The table length already counts the 4-byte field of a compressed record, so the next
        // record starts at the aligned end of this one.
        record = AlignUp(record + length, kRecordAlignment);
        produced += got;
        // Only the last chunk may pass the total; it is kept whole, with a warning.
        if (produced > total) {
            // Keeping only what came so far would drop the chunks after this one.
            if (i + 1 < chunkCount) return Overflow();
            plain->resize(static_cast<std::size_t>(produced));
            return {std::move(*plain), {CodecPlainWarning(kOverflowText)}};
        }
    }
    // A stream that produced less than its total yields the shorter result without a warning.
    plain->resize(static_cast<std::size_t>(produced));
    return {std::move(*plain), {}};
}

ReportedBytes EncodeChunkedZlib(std::span<const std::uint8_t> plain, ByteOrder order) {
    const std::uint64_t total = plain.size();
    // The total has to fit the 32-bit total field.
    if (total > UINT32_MAX) return {std::nullopt, {CodecWarning(kTooLargeToEncodeText)}};
    // An empty input still gets one (empty) chunk: without a first record the container
    // would not be recognised again.
    const std::uint64_t chunkCount = std::max<std::uint64_t>(1, ChunkCount(total, kChunkedZlibChunkSize));
    const std::uint64_t dataStart = DataStart(chunkCount);
    Expected<ByteBuffer> out =
        AllocateBuffer(std::max(total + 8192, dataStart + WorstCaseRecordBytes(total, kChunkedZlibChunkSize)));
    if (!out) return {std::nullopt, {out.Error()}};
    // The header stores cannot fail, because the buffer is at least dataStart bytes, which lies
    // past the chunk table.
    PutU32(*out, kChunkSizeOffset, kChunkedZlibChunkSize, order);
    PutU32(*out, kChunkCountOffset, static_cast<std::uint32_t>(chunkCount), order);
    PutU32(*out, kTotalOffset, static_cast<std::uint32_t>(total), order);
    const std::optional<std::uint64_t> end =
        WriteChunkRecords(plain, kChunkedZlibChunkSize, chunkCount, kChunkTableOffset, dataStart, *out, order);
    // A failure from WriteChunkRecords yields no bytes, only the compress warning.
    if (!end) return {std::nullopt, {CodecWarning(kCompressFailedText)}};
    // Trims the worst-case allocation to the end that WriteChunkRecords returned.
    out->resize(static_cast<std::size_t>(*end));
    return {std::move(*out), {}};
}

}  // namespace engine
