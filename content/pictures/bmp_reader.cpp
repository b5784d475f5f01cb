/*
 * Decodes BMP files in three checked steps. ReadBmpHeader rejects sizes, layouts and pixel offsets
 * that do not fit the file, and ReadPixelFormat then builds either a palette or four channel
 * masks. DecodeBmp checks that the bytes cover every row before it allocates. DecodeRow then turns
 * each stored row into B, G, R, A pixels, top row first.
 */
#include "content/pictures/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>

#include "content/pictures/picture_bytes.h"

namespace picture_readers {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetField = 10;
// The information header starts right behind the 14-byte file header, so its fields lie 14 bytes
// past their place within it.
constexpr std::size_t kInfoSizeField = 14;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kBitCountField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::size_t kColoursUsedField = 46;
constexpr std::size_t kMasksField = 54;  // red, green, blue, alpha: in the header or just behind it
constexpr std::uint32_t kMinInfoSize = 40;
// An information header this long carries the alpha mask inside itself.
constexpr std::uint32_t kInfoSizeWithAlphaMask = 56;

// Only combinations DecodeRow can read pass; every other compression value is refused.
bool KnownLayout(std::uint16_t bitCount, std::uint32_t compression) {
    if (compression == kBmpUncompressed)
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
               bitCount == 32;
    if (compression == kBmpBitFields || compression == kBmpAlphaBitFields)
        return bitCount == 16 || bitCount == 32;
    return false;
}

// One channel of a bit-field pixel: where it lies and how wide it is.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t maximum = 0;  // 0: the channel is absent

    // Scales the channel's value to 0..255 with rounding. For a 5-bit channel (maximum 31), 16
    // becomes (4080 + 15) / 31 = 132 and 31 becomes 255.
    std::uint8_t Of(std::uint32_t pixel, std::uint8_t absent) const {
        if (maximum == 0) return absent;
        const std::uint32_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + maximum / 2) / maximum);
    }
};

// nullopt for a mask whose bits are not one run inside the pixel.
std::optional<Channel> ChannelOf(std::uint32_t mask, std::uint16_t bitCount) {
    // A zero mask is an absent channel, whose maximum of 0 makes Of return its absent byte.
    if (mask == 0) return Channel{};
    if (bitCount < 32 && (mask >> bitCount) != 0) return std::nullopt;
    const int shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> shift;
    // run & (run + 1) is zero only for an unbroken run of ones. 0x03E0 gives shift 5 and run 0x1F
    // and is accepted, while 0x0500 gives run 0x5, and 5 & 6 = 4 refuses it. The run itself
    // becomes the channel's maximum.
    if ((run & (run + 1)) != 0) return std::nullopt;
    return Channel{mask, shift, run};
}

struct PixelFormat {
    std::array<Channel, 4> channels;  // blue, green, red, alpha
    std::array<std::uint8_t, 4 * 256> palette{};
};

std::optional<PixelFormat> ReadPixelFormat(std::span<const std::uint8_t> file, const BmpHeader& header,
                                           std::string& error) {
    const PictureBytes bytes(file);
    PixelFormat format;
    if (header.bitCount <= 8) {
        const std::uint64_t most = std::uint64_t{1} << header.bitCount;
        const std::uint64_t used = *bytes.U32LE(kColoursUsedField);
        // 0, or a count above 2^bitCount, means the full palette. A 4-bit file with 0 here reads
        // 16 colours, 64 bytes, right after the information header.
        const std::uint64_t colours = used == 0 || used > most ? most : used;
        const std::uint64_t at = kFileHeaderSize + header.infoSize;
        if (at + colours * 4 > file.size()) {
            error = "the palette lies outside the file";
            return std::nullopt;
        }
        // Every entry is opaque, and entries past the file's palette stay black, so an index
        // beyond it decodes as opaque black; the fourth palette byte is never read.
        for (std::size_t i = 0; i < 256; ++i) format.palette[4 * i + 3] = 255;
        for (std::size_t i = 0; i < colours; ++i)
            for (std::size_t c = 0; c < 3; ++c) format.palette[4 * i + c] = file[at + 4 * i + c];
        return format;
    }
    if (header.bitCount == 24) return format;  // B, G, R bytes, read as they are
    std::array<std::uint32_t, 4> masks{};      // red, green, blue, alpha as stored
    if (header.compression == kBmpUncompressed) {
        // Without bit fields, 16-bit pixels are 5-5-5 with no alpha, and 32-bit ones keep alpha in
        // their fourth byte.
        masks = header.bitCount == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                      : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    } else {
        // With a 40-byte header the masks follow it at offset 54; a header of 56 bytes or more
        // holds them at the same place, alpha mask included.
        const bool alphaMask =
            header.compression == kBmpAlphaBitFields || header.infoSize >= kInfoSizeWithAlphaMask;
        const std::size_t count = alphaMask ? 4 : 3;
        if (kMasksField + 4 * count > file.size()) {
            error = "the bit fields lie outside the file";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < count; ++i) masks[i] = *bytes.U32LE(kMasksField + 4 * i);
    }
    // i = 0 takes masks[2], the blue mask, so the channels come out in the B, G, R, A order of the
    // output.
    const std::size_t order[] = {2, 1, 0, 3};  // blue, green, red, alpha from red, green, blue, alpha
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<Channel> channel = ChannelOf(masks[order[i]], header.bitCount);
        if (!channel) {
            error = "a bit field is not one run of bits";
            return std::nullopt;
        }
        format.channels[i] = *channel;
    }
    return format;
}

void DecodeRow(const std::uint8_t* in, std::uint8_t* out, const BmpHeader& header,
               const PixelFormat& format) {
    const std::uint16_t bits = header.bitCount;
    for (std::uint32_t x = 0; x < header.width; ++x, out += 4) {
        if (bits <= 8) {
            const std::uint64_t bit = std::uint64_t{x} * bits;
            // Packed pixels run from the high bits. At 4 bits, x = 3 starts at bit 12 in byte 1
            // with shift 8 - 4 - 4 = 0, the low nibble; at 1 bit, x = 0 is the top bit of byte 0.
            const unsigned index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            std::copy_n(format.palette.begin() + 4 * index, 4, out);
            continue;
        }
        const std::uint8_t* p = in + std::size_t{x} * (bits / 8);
        if (bits == 24) {
            std::copy_n(p, 3, out);
            out[3] = 255;
            continue;
        }
        const PictureBytes pixelBytes({p, std::size_t{bits} / 8});
        const std::uint32_t pixel = bits == 16 ? *pixelBytes.U16LE(0) : *pixelBytes.U32LE(0);
        // Absent colour channels read as 0 and an absent alpha as opaque.
        for (std::size_t c = 0; c < 3; ++c) out[c] = format.channels[c].Of(pixel, 0);
        out[3] = format.channels[3].Of(pixel, 255);
    }
}

// Makes every pixel opaque when no pixel has any alpha.
void OpaqueWhenAlphaIsZeroEverywhere(std::vector<std::uint8_t>& bgra) {
    for (std::size_t at = 3; at < bgra.size(); at += 4)
        if (bgra[at] != 0) return;
    for (std::size_t at = 3; at < bgra.size(); at += 4) bgra[at] = 255;
}

}  // namespace

bool LooksLikeBmp(std::span<const std::uint8_t> file) {
    return file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
}

std::optional<BmpHeader> ReadBmpHeader(std::span<const std::uint8_t> file, std::string& error) {
    if (file.size() < kFileHeaderSize + kMinInfoSize || !LooksLikeBmp(file)) {
        error = "not a BMP file";
        return std::nullopt;
    }
    // Every field read here lies within the size checked above.
    const PictureBytes bytes(file);
    BmpHeader header;
    header.infoSize = *bytes.U32LE(kInfoSizeField);
    header.bitCount = *bytes.U16LE(kBitCountField);
    header.compression = *bytes.U32LE(kCompressionField);
    header.pixelOffset = *bytes.U32LE(kPixelOffsetField);
    if (header.infoSize < kMinInfoSize || kFileHeaderSize + std::uint64_t{header.infoSize} > file.size()) {
        error = "the information header does not fit the file";
        return std::nullopt;
    }
    if (!KnownLayout(header.bitCount, header.compression)) {
        error = "only uncompressed and bit-field BMP files are read";
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(*bytes.U32LE(kWidthField));
    // A negative height means rows stored from the top. Widening to 64 bits lets even the most
    // negative 32-bit height be negated, so a field of -100 gives 100 rows, top-down.
    const auto height = static_cast<std::int64_t>(static_cast<std::int32_t>(*bytes.U32LE(kHeightField)));
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (width <= 0 || !SidesWithinLimits(static_cast<std::uint64_t>(width), rows)) {
        error = "the picture size is out of range";
        return std::nullopt;
    }
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(rows);
    header.topDown = height < 0;
    // The offset must lie at or behind the information header and no further than the file's end,
    // which keeps the subtraction in DecodeBmp from wrapping.
    if (header.pixelOffset < kFileHeaderSize + header.infoSize || header.pixelOffset > file.size()) {
        error = "the pixels lie outside the file";
        return std::nullopt;
    }
    return header;
}

std::optional<DecodedPicture> DecodeBmp(std::span<const std::uint8_t> file, std::string& error,
                                        BmpFourthByte fourthByte) {
    const std::optional<BmpHeader> header = ReadBmpHeader(file, error);
    if (!header) return std::nullopt;
    const std::optional<PixelFormat> format = ReadPixelFormat(file, *header, error);
    if (!format) return std::nullopt;

    const std::uint64_t pixelBytes = file.size() - header->pixelOffset;
    const std::uint64_t rows = header->height;
    const std::uint64_t tightRow = (std::uint64_t{header->width} * header->bitCount + 7) / 8;
    const std::uint64_t paddedRow = (std::uint64_t{header->width} * header->bitCount + 31) / 32 * 4;
    // A 24-bit file too short for padded rows has tight ones; the up to 3 bytes that round a
    // tight file's size never make up the padding of two or more rows.
    const bool tight = header->bitCount == 24 && pixelBytes < paddedRow * rows;
    const std::uint64_t stride = tight ? tightRow : paddedRow;
    // The last row needs only its tight bytes, not its padding: two padded rows of width 3 at 24
    // bits need 12 + 9 = 21 bytes.
    if (pixelBytes < stride * (rows - 1) + tightRow) {
        error = "the file holds fewer pixels than its header names";
        return std::nullopt;
    }

    DecodedPicture picture{std::vector<std::uint8_t>(std::size_t{header->width} * header->height * 4),
                           header->width, header->height};
    const std::size_t outRow = std::size_t{header->width} * 4;
    for (std::uint64_t y = 0; y < rows; ++y) {
        // Bottom-up files store the last row first; the output is always top row first.
        const std::uint64_t storedRow = header->topDown ? y : rows - 1 - y;
        DecodeRow(file.data() + header->pixelOffset + storedRow * stride, picture.bgra.data() + y * outRow,
                  *header, *format);
    }
    // Bit-field files declare alpha through their mask, so only plain 32-bit files get this check.
    if (fourthByte == BmpFourthByte::AlphaUnlessAllZero && header->bitCount == 32 &&
        header->compression == kBmpUncompressed)
        OpaqueWhenAlphaIsZeroEverywhere(picture.bgra);
    return picture;
}

}  // namespace picture_readers
