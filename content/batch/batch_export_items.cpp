/*
 * Turns one item of a loaded pack, or one stored entry of a data file, into a file of a batch
 * export, and reports the outcome as an ItemExportResult that the batch lists. Pictures pass a
 * layout check against the node's size, a decode to BGRA and BuildBatchBmp; sounds go through
 * ExportSoundOgg; models are written as their node bytes; data blocks pass a size check of the
 * source file and then ReadStoredEntry. The checks made ahead of the decoder and the reader catch
 * the expected faults first, so that their boxes are not shown for them. Every file goes through
 * WriteItem, so any failed write becomes Unwritable with the export-failed text.
 */
#include "content/batch/batch_export_items.h"

#include <algorithm>
#include <limits>
#include <string>

#include "content/failure_boxes.h"
#include "content/frames/frame_export_core.h"
#include "content/frames/frame_messages.h"
#include "content/frames/shown_frame_node.h"
#include "content/sounds/sound_stream.h"
#include "content/textures/texture_decode.h"
#include "content/textures/texture_layout.h"
#include "engine/stored_entry.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/path_text.h"

namespace content {
namespace {

// The 14-byte file header plus the 40-byte info header make 54, so the pixels start at offset 54.
constexpr std::uint32_t kBmpHeaderBytes = 54;
constexpr std::uint32_t kInfoHeaderBytes = 40;

// Little-endian, as BMP fields are: the low byte goes first.
void PutU16(engine::ByteBuffer& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(engine::ByteBuffer& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A failed write becomes Unwritable, so that the caller can test whether the folder still takes
// files at all.
ItemExportResult WriteItem(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    if (platform::ReplaceFileUnflushed(file, bytes)) return {ItemExport::Written};
    return {ItemExport::Unwritable, kExportFailedText};
}

}  // namespace

std::optional<engine::ByteBuffer> BuildBatchBmp(const BgraPicture& picture) {
    // w x h x 4 in 64 bits; for example, 2048 x 2048 gives 16,777,216 bytes.
    const std::uint64_t pixelBytes = BgraByteCount(picture.width, picture.height);
    if (picture.pixels.size() < pixelBytes) return std::nullopt;
    // The file-size field is 32 bits wide, so the pixels plus the header must fit in it; a 32768 x
    // 32768 picture, 4,294,967,296 pixel bytes, is refused.
    if (pixelBytes + kBmpHeaderBytes > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    // The height is stored negated in a signed 32-bit field, so it must fit an int32.
    if (picture.height > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;

    // Every header field that is not set below stays zero, among them the compression at offset 30
    // and the resolutions.
    engine::ByteBuffer out(kBmpHeaderBytes + pixelBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    // Offset 2 holds the whole file size, offset 10 where the pixels start, offset 14 the info
    // header size and offset 18 the width.
    PutU32(out, 2, static_cast<std::uint32_t>(pixelBytes + kBmpHeaderBytes));
    PutU32(out, 10, kBmpHeaderBytes);
    PutU32(out, 14, kInfoHeaderBytes);
    PutU32(out, 18, picture.width);
    // A negative height: the rows run top-down, as the pixels do.
    PutU32(out, 22, static_cast<std::uint32_t>(-static_cast<std::int64_t>(picture.height)));
    // One plane and 32 bits a pixel at offsets 26 and 28; offset 34 takes the pixel byte count.
    PutU16(out, 26, 1);
    PutU16(out, 28, 32);
    PutU32(out, 34, static_cast<std::uint32_t>(pixelBytes));
    // Only pixelBytes are copied, so any bytes of the picture beyond w x h x 4 are left out.
    std::copy_n(picture.pixels.begin(), pixelBytes, out.begin() + kBmpHeaderBytes);
    return out;
}

ItemExportResult ExportPictureItem(const engine::PackNode& node, engine::ByteOrder order,
                                   const std::filesystem::path& file) {
    // Sounds sit among the frames, so they are skipped without a reason.
    if (node.kind == engine::PackNodeKind::Sound) return {ItemExport::Skipped};
    if (node.kind != engine::PackNodeKind::Texture) return {ItemExport::Failed, kUnknownPictureDataText};
    // Checked here, so that the decoder's own box about a damaged header is not shown.
    const std::span<const std::uint8_t> bytes = NodeBytes(node);
    // The node's size is passed, so a layout whose data runs past the node fails here as unknown
    // data.
    if (!TextureFitsNode(GetG1tTextureLayout(bytes, order), bytes.size()))
        return {ItemExport::Failed, kUnknownPictureDataText};
    const engine::Expected<BgraPicture> picture = DecodeTextureNode(bytes, order);
    if (!picture) {
        ShowFailure(picture.Error());  // memory ran out
        return {ItemExport::Failed, kExportFailedText};
    }
    // A picture too large for the BMP's 32-bit fields fails here, before any file is made.
    const std::optional<engine::ByteBuffer> bmp = BuildBatchBmp(*picture);
    if (!bmp) return {ItemExport::Failed, kExportFailedText};
    return WriteItem(file, *bmp);
}

ItemExportResult ExportSoundItem(const engine::PackNode& node, const std::filesystem::path& file) {
    // The sound export's deeper failures are shown as boxes; its result is turned into a reason
    // below.
    const FrameCoreOutcome exported = ExportSoundOgg(node, file);
    ShowFailures(exported.deeperFailures);
    switch (exported.result) {
        case FrameCoreResult::Done:
            return {ItemExport::Written};
        case FrameCoreResult::DamagedSound:
            return {ItemExport::Failed, kDamagedSoundText};
        case FrameCoreResult::NotASound:
            return {ItemExport::Failed, kUnreadableFormatText};
        case FrameCoreResult::WriteFailed:
            return {ItemExport::Unwritable, kExportFailedText};
        // Any other result counts as a plain export failure.
        default:
            return {ItemExport::Failed, kExportFailedText};
    }
}

ItemExportResult ExportModelItem(const engine::PackNode& node, const std::filesystem::path& file) {
    // The node's bytes are written unchanged, with no decoding.
    return WriteItem(file, NodeBytes(node));
}

ItemExportResult ExportDataBlock(const std::filesystem::path& source, std::uint64_t offset,
                                 std::uint32_t length, engine::ByteOrder order,
                                 const std::filesystem::path& file) {
    // Checked here, so that the reader's own box is not shown for every pack of a short file.
    const std::optional<std::uint64_t> size = platform::FileSize(source);
    // Tested as size - offset < length, never as offset + length, so a huge offset cannot
    // overflow; for example, size 100, offset 90 and length 20 fail, since 10 < 20. A file whose
    // size cannot be read fails the same way, with its path as the detail.
    if (!size || offset > *size || *size - offset < length)
        return {ItemExport::Failed, kFileUnreadableText, platform::Utf8FromPath(source)};
    const engine::ReportedBytes bytes = engine::ReadStoredEntry(source, offset, length, order);
    // The reader's own failures are still shown.
    ShowFailures(bytes.failures);
    if (!bytes.result) return {ItemExport::Failed, kFileUnreadableText, platform::Utf8FromPath(source)};
    // The decoded bytes are written, not the stored ones.
    return WriteItem(file, *bytes.result);
}

}  // namespace content
