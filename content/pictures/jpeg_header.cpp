#include "content/pictures/jpeg_header.h"

#include "content/pictures/picture_bytes.h"

namespace content {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::size_t kFrameHeightOffset = 3;  // from the segment's length field
constexpr std::size_t kFrameWidthOffset = 5;
constexpr std::size_t kFrameComponentsOffset = 7;
constexpr std::size_t kFrameFieldsEnd = 8;

// The frame headers: C0 to CF except the table markers C4 (Huffman), C8 (reserved), CC (arithmetic).
bool IsFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length.
bool StandsAlone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> file) {
    return file.size() >= 3 && file[0] == kMarker && file[1] == kStartOfImage && file[2] == kMarker;
}

std::optional<JpegFrame> ReadJpegFrame(std::span<const std::uint8_t> file) {
    if (!LooksLikeJpeg(file)) return std::nullopt;
    const picture_readers::PictureBytes bytes(file);
    std::size_t at = 2;
    while (at + 2 <= file.size()) {
        if (file[at] != kMarker) return std::nullopt;
        const std::uint8_t marker = file[at + 1];
        at += 2;
        if (marker == kMarker) {  // a fill byte: the marker follows
            --at;
            continue;
        }
        if (StandsAlone(marker)) continue;
        if (marker == kEndOfImage || marker == kStartOfScan) return std::nullopt;
        const std::optional<std::uint16_t> length = bytes.U16BE(at);
        if (!length || *length < 2 || at + *length > file.size()) return std::nullopt;
        if (IsFrameHeader(marker)) {
            if (*length < kFrameFieldsEnd) return std::nullopt;
            // The fields lie within the segment, which lies within the file.
            return JpegFrame{*bytes.U16BE(at + kFrameWidthOffset), *bytes.U16BE(at + kFrameHeightOffset),
                             file[at + kFrameComponentsOffset]};
        }
        at += *length;
    }
    return std::nullopt;
}

}  // namespace content
