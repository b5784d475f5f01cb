/*
 * Decodes TGA files into top-first B, G, R, A pixels. ReadHeader reads the fixed header and
 * rejects unsupported types and depths. DecodeTgaFile checks that the file's length could hold the
 * declared pixels before allocating, turns any colour map into B, G, R, A entries, and walks the
 * pixel data, raw or in run-length packets. PixelForm converts each stored value, and PlaceOf puts
 * it where the descriptor's origin bits say.
 */
#include "content/pictures/tga_file_reader.h"

#include <algorithm>
#include <vector>

#include "content/pictures/picture_bytes.h"
#include "content/pictures/picture_limits.h"
#include "content/pictures/tga_image.h"

namespace content {
namespace {

using namespace tga_header;

constexpr std::size_t kColourMapFirstOffset = 3;
constexpr std::size_t kColourMapLengthOffset = 5;
constexpr std::size_t kColourMapEntryBitsOffset = 7;
constexpr std::uint8_t kColourMapped = 1;
constexpr std::uint8_t kGrey = 3;
// Bit 3 of the image type marks run-length data; the low two bits hold the base type.
constexpr std::uint8_t kRunLengthFlag = 8;
// Descriptor bit 4 means stored columns run right to left.
constexpr std::uint8_t kRightToLeft = 0x10;
// Any nonzero count of alpha bits in the descriptor makes the top bit of a 16-bit value alpha.
constexpr std::uint8_t kAlphaBitsMask = 0x0F;
constexpr std::uint64_t kMaxPixelsPerPacket = 128;

struct TgaFileHeader {
    std::uint8_t idLength = 0;
    bool hasColourMap = false;
    std::uint8_t baseType = 0;  // 1 colour-mapped, 2 true colour, 3 grey
    bool runLength = false;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapEntryBits = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint8_t descriptor = 0;
};

// Whole bytes for a depth, rounded up: 15 bits take 2 bytes, 24 bits take 3.
std::uint64_t BytesOf(std::uint8_t bits) { return (bits + 7u) / 8u; }

bool IsColourDepth(std::uint8_t bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

std::optional<TgaFileHeader> ReadHeader(std::span<const std::uint8_t> file) {
    // The fields below are read without checks, so kSize must cover every offset used.
    if (file.size() < kSize) return std::nullopt;
    const picture_readers::PictureBytes bytes(file);
    TgaFileHeader header;
    header.idLength = file[kIdLengthOffset];
    const std::uint8_t mapType = file[kColourMapTypeOffset];
    const std::uint8_t type = file[kImageTypeOffset];
    header.hasColourMap = mapType == 1;
    header.baseType = type & ~kRunLengthFlag;
    header.runLength = (type & kRunLengthFlag) != 0;
    header.mapFirst = *bytes.U16LE(kColourMapFirstOffset);
    header.mapLength = *bytes.U16LE(kColourMapLengthOffset);
    header.mapEntryBits = file[kColourMapEntryBitsOffset];
    header.width = *bytes.U16LE(kWidthOffset);
    header.height = *bytes.U16LE(kHeightOffset);
    header.bitsPerPixel = file[kBitsPerPixelOffset];
    header.descriptor = file[kDescriptorOffset];
    // The type may use only the run-length bit and the low two bits, and base 0 is refused. For
    // example, type 10 is run-length true colour and type 4 is refused.
    if (mapType > 1 || (type & ~(kRunLengthFlag | 3)) != 0 || header.baseType == 0) return std::nullopt;
    // The entry depth matters only when there are entries to read.
    if (header.hasColourMap && header.mapLength > 0 && !IsColourDepth(header.mapEntryBits))
        return std::nullopt;
    const std::uint8_t bits = header.bitsPerPixel;
    switch (header.baseType) {
        case kColourMapped:
            if (!header.hasColourMap || (bits != 8 && bits != 16)) return std::nullopt;
            break;
        case kTrueColour:
            if (!IsColourDepth(bits)) return std::nullopt;
            break;
        default:  // grey
            if (bits != 8 && bits != 16) return std::nullopt;
            break;
    }
    // This also refuses a zero side, so PlaceOf never divides by a zero width.
    if (!picture_readers::SidesWithinLimits(header.width, header.height)) return std::nullopt;
    return header;
}

// One stored colour value of `bits` bits as B, G, R, A.
void ColourOf(const std::uint8_t* in, std::uint8_t bits, bool alphaBit, std::uint8_t* out) {
    // Five bits per channel, blue lowest. Widening repeats the top bits below, so 31 gives 255 and
    // 16 gives 132.
    if (bits == 15 || bits == 16) {
        const unsigned value = in[0] | (in[1] << 8);
        const auto widen = [](unsigned five) { return static_cast<std::uint8_t>(five << 3 | five >> 2); };
        out[0] = widen(value & 0x1F);
        out[1] = widen(value >> 5 & 0x1F);
        out[2] = widen(value >> 10 & 0x1F);
        // Only 16-bit values carry alpha, and only when the descriptor declares alpha bits; 15-bit
        // values are opaque.
        out[3] = bits == 16 && alphaBit ? ((value & 0x8000) ? 255 : 0) : 255;
        return;
    }
    // 24-bit and 32-bit values are stored B, G, R (then A), the output's own order.
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = bits == 32 ? in[3] : 255;
}

// Converts one stored pixel of the header's type and depth. It keeps the header by reference, so
// the header must outlive the form.
class PixelForm {
  public:
    PixelForm(const TgaFileHeader& header, std::vector<std::uint8_t> map)
        : header_(header), map_(std::move(map)), alphaBit_((header.descriptor & kAlphaBitsMask) != 0) {}

    void Convert(const std::uint8_t* in, std::uint8_t* out) const {
        const std::uint8_t bits = header_.bitsPerPixel;
        if (header_.baseType == kTrueColour) return ColourOf(in, bits, alphaBit_, out);
        if (header_.baseType == kGrey) {
            out[0] = out[1] = out[2] = in[0];
            out[3] = bits == 16 ? in[1] : 255;
            return;
        }
        const unsigned index = bits == 16 ? in[0] | (in[1] << 8) : in[0];
        // An index outside the map gives opaque black. With mapFirst 16 and mapLength 8, index 20
        // takes entry 4 and index 24 is black. The first test keeps the unsigned subtraction from
        // wrapping.
        if (index < header_.mapFirst || index - header_.mapFirst >= header_.mapLength) {
            out[0] = out[1] = out[2] = 0;
            out[3] = 255;
            return;
        }
        // Map entries are already four B, G, R, A bytes each.
        std::copy_n(map_.begin() + 4 * static_cast<std::ptrdiff_t>(index - header_.mapFirst), 4, out);
    }

  private:
    const TgaFileHeader& header_;
    std::vector<std::uint8_t> map_;
    bool alphaBit_;
};

// Where the stored pixel `index` goes in the top-first picture.
std::size_t PlaceOf(const TgaFileHeader& header, std::uint64_t index) {
    // Stored order runs row by row. With width 4, height 3 and a bottom-left origin, index 5 is
    // stored at (1, 1) and lands in row 3 - 1 - 1 = 1, at byte (1 * 4 + 1) * 4 = 20.
    const std::uint64_t storedX = index % header.width;
    const std::uint64_t storedY = index / header.width;
    const std::uint64_t x = (header.descriptor & kRightToLeft) ? header.width - 1 - storedX : storedX;
    const std::uint64_t y = (header.descriptor & kTopLeftOrigin) ? storedY : header.height - 1 - storedY;
    return static_cast<std::size_t>((y * header.width + x) * 4);
}

}  // namespace

bool LooksLikeTgaFile(std::span<const std::uint8_t> file) { return ReadHeader(file).has_value(); }

PictureLoad DecodeTgaFile(std::span<const std::uint8_t> file) {
    const std::optional<TgaFileHeader> header = ReadHeader(file);
    if (!header) return {};
    const std::uint64_t mapBytes =
        header->hasColourMap ? header->mapLength * BytesOf(header->mapEntryBits) : 0;
    const std::uint64_t dataOffset = kSize + header->idLength + mapBytes;
    // A header that declares more ID and map bytes than the file holds gives no picture.
    if (dataOffset > file.size()) return {};
    const std::uint64_t available = file.size() - dataOffset;
    const std::uint64_t pixelCount = std::uint64_t{header->width} * header->height;
    const std::uint64_t pixelSize = BytesOf(header->bitsPerPixel);
    // A run-length packet of one header byte and one pixel stands for at most 128 pixels.
    const bool enough = header->runLength
                            ? (available + pixelSize) / (1 + pixelSize) * kMaxPixelsPerPacket >= pixelCount
                            : available >= pixelCount * pixelSize;
    // For run-length data the packet count is rounded up: with pixelSize 3 and 10 bytes left, 13 /
    // 4 = 3 packets allow up to 384 pixels. The real packets are checked as they are read.
    if (!enough) return {};

    std::vector<std::uint8_t> map;
    if (header->baseType == kColourMapped) {
        map.resize(std::size_t{header->mapLength} * 4);
        const std::uint8_t* entry = file.data() + kSize + header->idLength;
        for (std::size_t i = 0; i < header->mapLength; ++i, entry += BytesOf(header->mapEntryBits))
            ColourOf(entry, header->mapEntryBits, (header->descriptor & kAlphaBitsMask) != 0,
                     map.data() + 4 * i);
    }
    const PixelForm form(*header, std::move(map));

    engine::Expected<engine::ByteBuffer> pixels = engine::AllocateBuffer(pixelCount * 4);
    // A memory failure is passed on to the caller; every later failure gives a plain empty load.
    if (!pixels) return {std::nullopt, {}, pixels.Error()};
    const std::uint8_t* in = file.data() + dataOffset;
    const std::uint8_t* const end = file.data() + file.size();
    std::uint64_t index = 0;
    while (index < pixelCount) {
        std::uint64_t count = 1;
        bool repeat = false;
        if (header->runLength) {
            // Data ending inside the picture gives no picture, and the allocated pixels are
            // dropped.
            if (in == end) return {};
            // With the high bit set, one value is repeated count times; with it clear, count raw
            // values follow.
            count = (*in & 0x7F) + 1u;
            repeat = (*in & 0x80) != 0;
            ++in;
        }
        std::uint8_t colour[4];
        // A packet that runs past the last pixel is cut short there.
        for (std::uint64_t i = 0; i < count && index < pixelCount; ++i, ++index) {
            if (!repeat || i == 0) {
                // A value must lie wholly within the file before it is converted.
                if (static_cast<std::uint64_t>(end - in) < pixelSize) return {};
                form.Convert(in, colour);
                in += pixelSize;
            }
            std::copy_n(colour, 4, pixels->data() + PlaceOf(*header, index));
        }
    }
    // Bytes after the last pixel are ignored.
    return {BgraPicture{std::move(*pixels), header->width, header->height}};
}

}  // namespace content
