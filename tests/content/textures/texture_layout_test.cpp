/*
 * Tests GetG1tTextureLayout, which reads a texture node's header in the archive's byte order to
 * give the data offset, the end of the top level, size, mip count, format code and kind, together
 * with TextureFitsNode, which checks that end against the node's size. BlockModeOf maps each kind
 * to the decoder's mode, and DecodeTextureNode puts these together into a BGRA picture or a
 * failure shown as a message box. Nodes are built from TextureNodeSpec by BuildTextureNode, and a
 * random sweep checks that any bytes are either decoded or refused with one box.
 */
#include "content/textures/texture_layout.h"

#include <gtest/gtest.h>

#include "content/failure_boxes.h"
#include "content/textures/texture_decode.h"
#include "tests/fixtures/texture_builder.h"
#include "tests/support/recording_message_sink.h"

namespace {

using content::G1tTextureLayout;
using content::TextureKind;
using engine::ByteOrder;
using fixtures::Bytes;
using Spec = fixtures::TextureNodeSpec;

// For formats 0x06 and 0x10 the kind follows the first block's colour words: c0 below c1 gives
// Blocks4Alpha, otherwise Blocks4.
constexpr std::uint16_t kLow = 0x0010;
constexpr std::uint16_t kHigh = 0x8000;

Bytes FirstBlockWithWords(std::uint16_t c0, std::uint16_t c1) {
    Bytes data = fixtures::ColourBlock(c0, c1, {0, 0, 0, 0});
    // Keeps one 8-byte block, the whole top level of a 4 x 4 texture at 4 bits per pixel.
    data.resize(8);
    return data;
}

struct LayoutCase {
    const char* name;
    fixtures::TextureNodeSpec spec;
    // The order the layout is read in, which may differ from the order the spec wrote, as the 00
    // 00 00 0C cases show.
    ByteOrder order;
    std::uint32_t offset;
    std::uint64_t dataEnd;
    std::uint32_t width;
    std::uint32_t height;
    TextureKind kind;
};

TEST(TextureLayout, OffsetSizeKindAndEndForEveryFormat) {
    // The end is offset plus width x height x bits per pixel / 8 with no block rounding: raw 4 x 4
    // gives 64, 4-bit 4 x 4 gives 8, 0x59 at 8 x 16 gives 64, and 0x08 at 32 x 2 gives 64 at 8
    // bits; extension 12 moves the offset from 8 to 20, or from 32 to 44 for 0x59, and the largest
    // case needs a 64-bit end of 4 x 32768 x 32768 bytes.
    const LayoutCase cases[] = {
        {"raw, short header", Spec{}.Format(0x01).Data(Bytes(64)), ByteOrder::Little, 8, 8 + 64, 4, 4,
         TextureKind::Raw32},
        {"raw, long header", Spec{}.Format(0x01).Extension(12), ByteOrder::Little, 20, 20 + 64, 4, 4,
         TextureKind::Raw32},
        {"4bpp 0x06 c0<c1", Spec{}.Format(0x06).Data(FirstBlockWithWords(kLow, kHigh)), ByteOrder::Little, 8,
         8 + 8, 4, 4, TextureKind::Blocks4Alpha},
        {"4bpp 0x06 c0=c1", Spec{}.Format(0x06).Data(FirstBlockWithWords(kHigh, kHigh)), ByteOrder::Little, 8,
         8 + 8, 4, 4, TextureKind::Blocks4},
        {"4bpp 0x06 c0>c1", Spec{}.Format(0x06).Data(FirstBlockWithWords(kHigh, kLow)), ByteOrder::Little, 8,
         8 + 8, 4, 4, TextureKind::Blocks4},
        {"4bpp 0x10 c0<c1", Spec{}.Format(0x10).Data(FirstBlockWithWords(kLow, kHigh)), ByteOrder::Little, 8,
         8 + 8, 4, 4, TextureKind::Blocks4Alpha},
        {"4bpp 0x10 c0>c1 long", Spec{}.Format(0x10).Extension(12).Data(FirstBlockWithWords(kHigh, kLow)),
         ByteOrder::Little, 20, 20 + 8, 4, 4, TextureKind::Blocks4},
        // Colour words are little-endian even in a big-endian archive.
        {"4bpp big-endian words",
         Spec{}.Format(0x06).BigEndian().Extension(12).Data({0x01, 0x00, 0x00, 0x01}), ByteOrder::Big, 20,
         20 + 8, 4, 4, TextureKind::Blocks4Alpha},
        {"0x59 long", Spec{}.Format(0x59).Extension(12).Log2Size(3, 4), ByteOrder::Little, 44, 44 + 64, 8, 16,
         TextureKind::Blocks4},
        {"0x59 other extension", Spec{}.Format(0x59).Extension(11), ByteOrder::Little, 32, 32 + 8, 4, 4,
         TextureKind::Blocks4},
        {"0x59 short", Spec{}.Format(0x59), ByteOrder::Little, 32, 32 + 8, 4, 4, TextureKind::Blocks4},
        {"unknown code", Spec{}.Format(0x08).Log2Size(5, 1), ByteOrder::Little, 8, 8 + 64, 32, 2,
         TextureKind::Blocks8Alpha},
        {"format 0", Spec{}.Format(0x00), ByteOrder::Little, 8, 8 + 16, 4, 4, TextureKind::Blocks8Alpha},
        // The bytes 00 00 00 0C: a 20-byte header in a big-endian archive only.
        {"00 00 00 0C big-endian", Spec{}.Format(0x01).BigEndian().Extension(12), ByteOrder::Big, 20, 20 + 64,
         4, 4, TextureKind::Raw32},
        {"00 00 00 0C little-endian", Spec{}.Format(0x01).BigEndian().Extension(12), ByteOrder::Little, 8,
         8 + 64, 4, 4, TextureKind::Raw32},
        {"0C 00 00 00 big-endian", Spec{}.Format(0x01).Extension(12), ByteOrder::Big, 8, 8 + 64, 4, 4,
         TextureKind::Raw32},
        {"1 x 1", Spec{}.Format(0x01).Log2Size(0, 0), ByteOrder::Little, 8, 12, 1, 1, TextureKind::Raw32},
        {"largest", Spec{}.Format(0x01).Log2Size(15, 15), ByteOrder::Little, 8, 8 + 4ull * 32768 * 32768,
         32768, 32768, TextureKind::Raw32},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes node = fixtures::BuildTextureNode(c.spec);
        const G1tTextureLayout layout = content::GetG1tTextureLayout(node, c.order);
        EXPECT_EQ(layout.dataOffset, c.offset);
        EXPECT_EQ(layout.dataEnd, c.dataEnd);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.kind, c.kind);
        // The format code is reported as stored even when the kind falls back, as for the unknown
        // 0x08.
        EXPECT_EQ(layout.formatCode, c.spec.format);
    }
}

TEST(TextureLayout, MipCountIsTheHighNibbleOfTheFirstByte) {
    Bytes node = fixtures::BuildTextureNode(Spec{}.Mips(9));
    // Setting the low nibble shows it is ignored: the count is the first byte shifted right by
    // four.
    node[0] |= 0x07;
    EXPECT_EQ(content::GetG1tTextureLayout(node, ByteOrder::Little).mipCount, 9u);
}

TEST(TextureLayout, BytesTheNodeLacksCountAsZeroAndTheNodeDoesNotFit) {
    const Bytes empty;
    // Absent bytes read as zero, so the size exponents give width 1 and the header is the short 8
    // bytes.
    const G1tTextureLayout none = content::GetG1tTextureLayout(empty, ByteOrder::Little);
    EXPECT_EQ(none.width, 1u);
    EXPECT_EQ(none.dataOffset, 8u);
    EXPECT_FALSE(content::TextureFitsNode(none, 0));

    // A 4bpp header whose first block is cut off: its kind cannot be read.
    const Bytes cut = fixtures::BuildTextureNode(Spec{}.Format(0x06).Data({0x10, 0x00}).Log2Size(0, 0));
    const G1tTextureLayout layout = content::GetG1tTextureLayout(cut, ByteOrder::Little);
    EXPECT_EQ(layout.kind, TextureKind::Blocks4);
    EXPECT_EQ(layout.dataEnd, 8u);
    EXPECT_FALSE(content::TextureFitsNode(layout, cut.size()));
}

TEST(TextureLayout, FitsOnlyWhenTheNodeHoldsTheTopLevel) {
    const Bytes node = fixtures::BuildTextureNode(Spec{}.Format(0x01).Data(Bytes(64)));
    const G1tTextureLayout layout = content::GetG1tTextureLayout(node, ByteOrder::Little);
    // 72 is the 8-byte header plus 64 raw bytes exactly; 71 is one short.
    EXPECT_TRUE(content::TextureFitsNode(layout, 72));
    EXPECT_TRUE(content::TextureFitsNode(layout, 1000));
    EXPECT_FALSE(content::TextureFitsNode(layout, 71));
}

TEST(TextureLayout, BlockModeOfEachKind) {
    // The modes match DecodeDxtBlocks' 1, 2 and 5; raw pixels have no block mode.
    EXPECT_EQ(content::BlockModeOf(TextureKind::Blocks4Alpha), 1);
    EXPECT_EQ(content::BlockModeOf(TextureKind::Blocks4), 2);
    EXPECT_EQ(content::BlockModeOf(TextureKind::Blocks8Alpha), 5);
    EXPECT_EQ(content::BlockModeOf(TextureKind::Raw32), 0);
}

TEST(DecodeTextureNode, RawPixelsAreCopiedAsStored) {
    const Bytes pixels = fixtures::PatternBytes(64, 3);
    // The long header puts the data at offset 20 and the bytes come back as stored.
    const Bytes node = fixtures::BuildTextureNode(Spec{}.Format(0x01).Extension(12).Data(pixels));
    const auto picture = content::DecodeTextureNode(node, ByteOrder::Little);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 4u);
    EXPECT_EQ(picture->pixels, pixels);
}

TEST(DecodeTextureNode, BlocksAreDecodedInTheModeOfTheKind) {
    // Format 0x08 decodes in mode 5: an alpha block at 255 followed by colour word 0xFFFF makes
    // every pixel opaque white.
    Bytes alphaBlock = fixtures::AlphaBlock(255, 0, {});
    fixtures::AppendBytes(alphaBlock, fixtures::UniformColourBlock(0xFFFF, 0, 0));
    const Bytes node = fixtures::BuildTextureNode(Spec{}.Format(0x08).Data(alphaBlock));
    const auto picture = content::DecodeTextureNode(node, ByteOrder::Little);
    ASSERT_TRUE(picture);
    for (std::size_t i = 0; i < 64; i += 4)
        ASSERT_EQ(Bytes(picture->pixels.begin() + i, picture->pixels.begin() + i + 4),
                  (Bytes{255, 255, 255, 255}));
}

TEST(DecodeTextureNode, SmallTexturesComeOutZero) {
    // A 2 x 2 texture is smaller than one 4 x 4 block, so its 16 output bytes are zero rather than
    // decoded.
    const Bytes node = fixtures::BuildTextureNode(
        Spec{}.Format(0x06).Data(fixtures::UniformColourBlock(0xFFFF, 0, 0)).Log2Size(1, 1));
    const auto picture = content::DecodeTextureNode(node, ByteOrder::Little);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels, Bytes(16, 0));
}

TEST(DecodeTextureNode, ANodeShorterThanItsHeaderClaimsIsRefusedWithAMessage) {
    // Raw data one byte short of 64, an 0x08 header claiming 32768 x 32768, three bytes of header
    // and nothing at all each give the same application-form message.
    const std::pair<const char*, Bytes> cases[] = {
        {"raw cut short", fixtures::BuildTextureNode(Spec{}.Format(0x01).Data(Bytes(63)))},
        {"foreign header", fixtures::BuildTextureNode(Spec{}.Format(0x08).Log2Size(15, 15))},
        {"header only", Bytes{0x10, 0x01, 0x22}},
        {"empty", Bytes{}},
    };
    for (const auto& [name, node] : cases) {
        SCOPED_TRACE(name);
        testsupport::RecordingMessageSink sink;
        const engine::Expected<content::BgraPicture> picture =
            content::DecodeTextureNode(node, ByteOrder::Little);
        ASSERT_FALSE(picture);
        content::ShowFailure(picture.Error());
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, "未知的图片数据!");
        EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Application);
    }
}

}  // namespace

namespace {

TEST(DecodeTextureNode, RandomNodesAreDecodedOrRefusedWithoutStrayingOutside) {
    testsupport::RecordingMessageSink sink;
    int decoded = 0;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        Bytes node = fixtures::PatternBytes(seed % 97 + (seed % 3) * 200, seed);
        // Masking byte 2 keeps each size exponent at 3 or below.
        if (node.size() > 2) node[2] &= 0x33;  // sizes up to 8 x 8, so that some fit
        if (node.size() > 1 && seed % 4 == 0)
            node[1] = std::array<std::uint8_t, 4>{1, 6, 0x10, 0x59}[seed / 4 % 4];
        // Odd seeds read big-endian, even seeds little-endian.
        const auto picture = content::DecodeTextureNode(node, seed % 2 ? ByteOrder::Big : ByteOrder::Little);
        if (picture) {
            EXPECT_EQ(picture->pixels.size(), std::size_t{picture->width} * picture->height * 4);
            ++decoded;
        } else {
            content::ShowFailure(picture.Error());
        }
    }
    EXPECT_GT(decoded, 0);
    // Each refusal shows exactly one box, so boxes and decoded pictures add up to 300.
    EXPECT_EQ(sink.shown.size(), 300u - decoded);
}

}  // namespace
