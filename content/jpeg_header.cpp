/*
 * Reads a JPEG's frame header to get its width, height and component count without decoding it.
 * ReadJpegFrame walks the marker segments after the start-of-image marker. It skips fill bytes,
 * markers that stand alone and segments that carry a length, until it reaches a frame header. It
 * gives up at end of image, at start of scan, or at any segment that runs past the file.
 */
#include "content/jpeg_header.h"

namespace content {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
// After the two length bytes comes one precision byte, so the height sits at 3, the width at 5 and
// the component count at 7.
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

std::uint32_t U16BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Big-endian: bytes 0x01 0x2C read as 300.
    return std::uint32_t{bytes[at]} << 8 | bytes[at + 1];
}

}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> file) {
    // Needs FF D8 and then the FF that opens the next marker.
    return file.size() >= 3 && file[0] == kMarker && file[1] == kStartOfImage && file[2] == kMarker;
}

std::optional<JpegFrame> ReadJpegFrame(std::span<const std::uint8_t> file) {
    if (!LooksLikeJpeg(file)) return std::nullopt;
    // Starts at the FF just after the start-of-image marker.
    std::size_t at = 2;
    while (at + 2 <= file.size()) {
        if (file[at] != kMarker) return std::nullopt;
        const std::uint8_t marker = file[at + 1];
        at += 2;
        if (marker == kMarker) {  // a fill byte: the marker follows
            // Steps back one byte so that the repeated FF is read again as the prefix of the next
            // marker.
            --at;
            continue;
        }
        if (StandsAlone(marker)) continue;
        // A scan or end of image before any frame header leaves no size to report; the length
        // field must also lie inside the file.
        if (marker == kEndOfImage || marker == kStartOfScan || at + 2 > file.size()) return std::nullopt;
        const std::size_t length = U16BigEndian(file, at);
        // The length counts its own two bytes, so at + length is where the next marker starts.
        if (length < 2 || at + length > file.size()) return std::nullopt;
        if (IsFrameHeader(marker)) {
            // At least 8 bytes are needed to reach the component count at offset 7.
            if (length < kFrameFieldsEnd) return std::nullopt;
            return JpegFrame{U16BigEndian(file, at + kFrameWidthOffset),
                             U16BigEndian(file, at + kFrameHeightOffset), file[at + kFrameComponentsOffset]};
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace content
