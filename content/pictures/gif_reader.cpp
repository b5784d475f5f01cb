/*
 * Decodes the first image of a GIF into B, G, R, A pixels. A Cursor walks the file forward:
 * DecodeGif reads the screen descriptor and global colour table, skips extensions while noting the
 * transparent index from the latest graphic control block, then reads the image descriptor, its
 * optional local table and its joined LZW sub-blocks. The size is checked against the picture
 * limits and against what the data length can yield before DecodeLzw turns the data into colour
 * indices, which are mapped through the colour table into rows placed by StoredRowOrder.
 */
#include "content/pictures/gif_reader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "content/pictures/picture_bytes.h"
#include "content/pictures/picture_limits.h"

namespace content {
namespace {

constexpr std::size_t kScreenDescriptorEnd = 13;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kGraphicControl = 0xF9;
// In a packed flags byte, this bit says a colour table follows; the low three bits give its size.
constexpr std::uint8_t kTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr unsigned kMaxCodes = 4096;
constexpr unsigned kMaxCodeBits = 12;
// A code of b bits names one of at most 2^b strings, none longer than 2^b pixels, so the data
// gives at most 2^b / b pixels per bit: 4096 / 12 at the widest codes.
constexpr std::uint64_t kMaxPixelsPerDataByte = kMaxCodes * 8 / kMaxCodeBits + 1;

// Byte, U16 and Take do not check the remaining length, so each caller first checks Has or relies
// on an earlier length check; at_ then never passes the end and Has cannot wrap.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Has(std::size_t count) const { return bytes_.size() - at_ >= count; }
    std::uint8_t Byte() { return bytes_[at_++]; }
    std::uint16_t U16() {
        const std::uint16_t value = *picture_readers::PictureBytes(bytes_).U16LE(at_);
        at_ += 2;
        return value;
    }
    std::span<const std::uint8_t> Take(std::size_t count) {
        const std::span<const std::uint8_t> taken = bytes_.subspan(at_, count);
        at_ += count;
        return taken;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// An empty span when the flag is clear; otherwise 3 << (n + 1) bytes for low bits n, e.g. n = 0
// gives 6 bytes (2 colours), n = 7 gives 768 bytes (256 colours).
std::optional<std::span<const std::uint8_t>> ReadColourTable(Cursor& cursor, std::uint8_t flags) {
    if ((flags & kTableFlag) == 0) return std::span<const std::uint8_t>{};
    const std::size_t bytes = std::size_t{3} << ((flags & 7) + 1);
    if (!cursor.Has(bytes)) return std::nullopt;
    return cursor.Take(bytes);
}

// The sub-blocks that follow, joined; nullopt when the file ends before their terminator.
std::optional<std::vector<std::uint8_t>> ReadSubBlocks(Cursor& cursor) {
    std::vector<std::uint8_t> joined;
    for (;;) {
        if (!cursor.Has(1)) return std::nullopt;
        const std::uint8_t size = cursor.Byte();
        if (size == 0) return joined;
        if (!cursor.Has(size)) return std::nullopt;
        const std::span<const std::uint8_t> block = cursor.Take(size);
        joined.insert(joined.end(), block.begin(), block.end());
    }
}

// The colour indices the LZW codes of `data` stand for, at most `wanted` of them: decoding stops
// at the end code, at the first invalid code or once `wanted` are there. The indices grow with
// what the data really gives, never with what a header claims.
std::vector<std::uint8_t> DecodeLzw(std::span<const std::uint8_t> data, unsigned minimumCodeSize,
                                    std::size_t wanted) {
    std::vector<std::uint8_t> indices;
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes> first{};
    std::array<std::uint8_t, kMaxCodes> stack{};
    // With minimum code size 8: clear is 256, end 257, the first free code 258, and codes start 9
    // bits wide.
    const unsigned clear = 1u << minimumCodeSize;
    const unsigned end = clear + 1;
    for (unsigned code = 0; code < clear; ++code)
        suffix[code] = first[code] = static_cast<std::uint8_t>(code);
    unsigned codeBits = minimumCodeSize + 1;
    unsigned next = clear + 2;
    int previous = -1;
    std::uint32_t bitBuffer = 0;
    unsigned bitCount = 0;
    std::size_t at = 0;
    while (indices.size() < wanted) {
        // Bits are taken lowest first; fewer than 12 bits wait in the buffer, so adding a byte
        // keeps at most 19 bits.
        while (bitCount < codeBits && at < data.size()) {
            bitBuffer |= std::uint32_t{data[at++]} << bitCount;
            bitCount += 8;
        }
        // The data ran out mid-code: the indices stop short and DecodeGif refuses the picture.
        if (bitCount < codeBits) break;
        const unsigned code = bitBuffer & ((1u << codeBits) - 1);
        bitBuffer >>= codeBits;
        bitCount -= codeBits;
        if (code == clear) {
            codeBits = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        // The first code after a clear must be a literal colour; there is no previous string to
        // extend.
        if (previous < 0) {
            if (code >= clear) break;
            indices.push_back(static_cast<std::uint8_t>(code));
            previous = static_cast<int>(code);
            continue;
        }
        // A code above next is not yet defined, and next itself is only valid while the table
        // still has room.
        if (code > next || (code == next && next >= kMaxCodes)) break;
        // A code one past the table stands for the previous string and its own first byte.
        const std::uint8_t head = code == next ? first[previous] : first[code];
        std::size_t depth = 0;
        if (code == next) stack[depth++] = head;
        // The prefix chain is walked from the code back to its literal root, so the suffixes land
        // on the stack last first and are popped in order.
        for (unsigned walk = code == next ? static_cast<unsigned>(previous) : code;; walk = prefix[walk]) {
            stack[depth++] = suffix[walk];
            if (walk < clear) break;
        }
        while (depth > 0 && indices.size() < wanted) indices.push_back(stack[--depth]);
        // Once all 4096 codes exist the table stays as it is until a clear code; codes keep their
        // 12 bits.
        if (next < kMaxCodes) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = head;
            first[next] = first[previous];
            ++next;
            // With minimum size 2, codes start 3 bits wide and widen to 4 when next reaches 8.
            if (next == (1u << codeBits) && codeBits < kMaxCodeBits) ++codeBits;
        }
        previous = static_cast<int>(code);
    }
    return indices;
}

// The stored row that becomes row `row` of the picture.
std::vector<std::uint32_t> StoredRowOrder(std::uint32_t height, bool interlaced) {
    std::vector<std::uint32_t> order;
    order.reserve(height);
    if (!interlaced) {
        for (std::uint32_t y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    // For height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9; each pass covers its own rows, so
    // every row appears once.
    const std::uint32_t starts[] = {0, 4, 2, 1};
    const std::uint32_t steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (std::uint32_t y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
    return order;  // order[stored] = picture row
}

}  // namespace

bool LooksLikeGif(std::span<const std::uint8_t> file) {
    // A file shorter than 6 bytes gives a shorter view that matches neither signature.
    const std::string_view head(reinterpret_cast<const char*>(file.data()),
                                std::min<std::size_t>(file.size(), 6));
    return head == "GIF87a" || head == "GIF89a";
}

PictureLoad DecodeGif(std::span<const std::uint8_t> file) {
    // 13 bytes are the 6-byte signature and the 7-byte screen descriptor, which the unchecked
    // reads below rely on.
    if (!LooksLikeGif(file) || file.size() < kScreenDescriptorEnd) return {};
    Cursor cursor(file);
    // The signature and the screen's width and height; then the flags, then background colour and
    // aspect ratio.
    cursor.Take(10);
    const std::uint8_t screenFlags = cursor.Byte();
    cursor.Take(2);
    const std::optional<std::span<const std::uint8_t>> globalTable = ReadColourTable(cursor, screenFlags);
    if (!globalTable) return {};

    // -1 stands for no transparent colour; each graphic control block before the image replaces
    // the last one's value.
    int transparent = -1;
    for (;;) {
        if (!cursor.Has(1)) return {};
        const std::uint8_t introducer = cursor.Byte();
        if (introducer == kExtension) {
            if (!cursor.Has(1)) return {};
            const std::uint8_t label = cursor.Byte();
            const std::optional<std::vector<std::uint8_t>> body = ReadSubBlocks(cursor);
            if (!body) return {};
            if (label == kGraphicControl && body->size() >= 4)
                transparent = ((*body)[0] & 1) ? (*body)[3] : -1;
            continue;
        }
        // Any other introducer, the trailer included, means there is no image; the 9 bytes are the
        // image descriptor read below.
        if (introducer != kImage || !cursor.Has(9)) return {};
        break;
    }
    cursor.Take(4);  // the picture's place on the screen plays no part
    const std::uint32_t width = cursor.U16();
    const std::uint32_t height = cursor.U16();
    const std::uint8_t imageFlags = cursor.Byte();
    const std::optional<std::span<const std::uint8_t>> localTable = ReadColourTable(cursor, imageFlags);
    if (!localTable || !cursor.Has(1)) return {};
    // A local table, when present, replaces the global one for this image.
    const std::span<const std::uint8_t> table = localTable->empty() ? *globalTable : *localTable;
    const unsigned minimumCodeSize = cursor.Byte();
    if (table.empty() || minimumCodeSize < 2 || minimumCodeSize > 8) return {};
    const std::optional<std::vector<std::uint8_t>> data = ReadSubBlocks(cursor);
    if (!data || !picture_readers::SidesWithinLimits(width, height)) return {};
    const std::uint64_t pixelCount = std::uint64_t{width} * height;
    // For example, 10 bytes of data can yield at most 27310 pixels, so 200 x 200 is refused before
    // decoding.
    if (pixelCount > data->size() * kMaxPixelsPerDataByte) return {};

    // Image data that stops before the last pixel is a damaged file, refused like any other.
    const std::vector<std::uint8_t> indices =
        DecodeLzw(*data, minimumCodeSize, static_cast<std::size_t>(pixelCount));
    if (indices.size() < pixelCount) return {};
    engine::Expected<engine::ByteBuffer> pixels = engine::AllocateBuffer(pixelCount * 4);
    if (!pixels) return {std::nullopt, {}, pixels.Error()};
    const std::vector<std::uint32_t> rows = StoredRowOrder(height, (imageFlags & kInterlaceFlag) != 0);
    // Indices at or past the table's colour count leave B, G and R unwritten but still get an
    // alpha.
    const std::size_t colours = table.size() / 3;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // DecodeLzw returns exactly pixelCount indices here, so i / width is always a stored row
        // below height.
        const std::size_t row = rows[i / width];
        std::uint8_t* out = pixels->data() + (row * width + i % width) * 4;
        const std::uint8_t index = indices[i];
        if (index < colours) {
            // The table holds R, G, B; they are written reversed as B, G, R.
            out[0] = table[3 * index + 2];
            out[1] = table[3 * index + 1];
            out[2] = table[3 * index];
        }
        // With no transparent colour, -1 never equals an index from 0 to 255, so every pixel is
        // opaque.
        out[3] = index == transparent ? 0 : 255;
    }
    return {BgraPicture{std::move(*pixels), width, height}};
}

}  // namespace content
