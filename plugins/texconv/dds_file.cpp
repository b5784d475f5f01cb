/*
 * Builds a DDS file in memory. A zero-filled 128-byte buffer (the 4-byte magic plus the 124-byte
 * header) gets the magic and the header fields, which Put32 writes little-endian. Each level's
 * blocks are then appended in the order given. Header fields not set here stay zero. The first
 * level supplies the size fields, so callers pass the top level first.
 */
#include "plugins/texconv/dds_file.h"

namespace texconv {
namespace {

// Header fields, counted from the start of the file (after the 4-byte magic comes the header).
constexpr std::size_t kSizeField = 4;
constexpr std::size_t kFlagsField = 8;
constexpr std::size_t kHeightField = 12;
constexpr std::size_t kWidthField = 16;
constexpr std::size_t kLinearSizeField = 20;
constexpr std::size_t kMipCountField = 28;
// The pixel-format structure starts at offset 76: its own size comes first, then its flags at 80
// and the FourCC at 84.
constexpr std::size_t kPixelFormatSizeField = 76;
constexpr std::size_t kPixelFormatFlagsField = 80;
constexpr std::size_t kFourCcField = 84;
constexpr std::size_t kCapsField = 108;

// Flag bits declaring which header fields are valid. All six are always set below, even when
// `levels` is empty.
constexpr std::uint32_t kFlagCaps = 0x1;
constexpr std::uint32_t kFlagHeight = 0x2;
constexpr std::uint32_t kFlagWidth = 0x4;
constexpr std::uint32_t kFlagPixelFormat = 0x1000;
constexpr std::uint32_t kFlagMipCount = 0x20000;
constexpr std::uint32_t kFlagLinearSize = 0x80000;
constexpr std::uint32_t kPixelFormatFourCc = 0x4;
constexpr std::uint32_t kPixelFormatSize = 32;
constexpr std::uint32_t kCapsComplex = 0x8;
constexpr std::uint32_t kCapsTexture = 0x1000;
constexpr std::uint32_t kCapsMipmap = 0x400000;

// Least significant byte first: 124 becomes 7C 00 00 00 at out[at..at+3]. `at + 3` must lie inside
// `out`.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> BuildDdsFile(const std::vector<CompressedLevel>& levels, BlockFormat format) {
    // Zero-filled so that every reserved or unused header field reads as zero.
    std::vector<std::uint8_t> file(kDdsDataOffset, 0);
    file[0] = 'D';
    file[1] = 'D';
    file[2] = 'S';
    file[3] = ' ';
    Put32(file, kSizeField, kDdsHeaderSize);
    Put32(file, kFlagsField,
          kFlagCaps | kFlagHeight | kFlagWidth | kFlagPixelFormat | kFlagMipCount | kFlagLinearSize);
    // With no levels, width, height and linear size stay zero while the mip count is written as 0.
    if (!levels.empty()) {
        Put32(file, kHeightField, static_cast<std::uint32_t>(levels.front().height));
        Put32(file, kWidthField, static_cast<std::uint32_t>(levels.front().width));
        // The linear size is the byte count of the top level only. A 256 x 256 DXT1 level of 64 x
        // 64 blocks of 8 bytes gives 32768.
        Put32(file, kLinearSizeField, static_cast<std::uint32_t>(levels.front().blocks.size()));
    }
    Put32(file, kMipCountField, static_cast<std::uint32_t>(levels.size()));
    Put32(file, kPixelFormatSizeField, kPixelFormatSize);
    Put32(file, kPixelFormatFlagsField, kPixelFormatFourCc);
    // Any format other than Dxt1 is labelled DXT5.
    const char* fourCc = format == BlockFormat::Dxt1 ? "DXT1" : "DXT5";
    for (int i = 0; i < 4; ++i) file[kFourCcField + i] = static_cast<std::uint8_t>(fourCc[i]);
    // The complex and mipmap caps are set only for more than one level. A 1 x 1 image yields one
    // level and carries just the texture cap.
    Put32(file, kCapsField, kCapsTexture | (levels.size() > 1 ? kCapsComplex | kCapsMipmap : 0));
    // Levels are appended back to back with no padding, so each level's offset is the sum of the
    // sizes before it.
    for (const CompressedLevel& level : levels)
        file.insert(file.end(), level.blocks.begin(), level.blocks.end());
    return file;
}

}  // namespace texconv
