/*
 * Checks content::ImportFrame against a four-frame sample pack. Each Import call queues one
 * open-dialog answer, and the import then reads the chosen file and rewrites that frame's node in
 * the tree. Block-compressed textures take their data from a BlockConverter, and raw storage takes
 * the picture's pixels. Sounds must start with Ogg and are wrapped with a flag that depends on the
 * pack number. On success the root is marked modified; on refusal or cancel the node's bytes and
 * the flag stay as they were, and the sink's messages are compared word for word.
 */
#include <gtest/gtest.h>

#include "content/frames/frame_transfer.h"
#include "content/sounds/sound_stream.h"
#include "content/textures/dxt_chain.h"
#include "content/translate.h"
#include "engine/alloc_or_warn.h"
#include "tests/content/frame_test_support.h"
#include "tests/fixtures/jpeg_builder.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/support/recording_message_sink.h"

namespace {

using fixtures::Bytes;
using namespace frametest;
using content::FrameTransferResult;

struct FrameImportTest : ::testing::Test {
    void SetUp() override {
        ogg = fixtures::EncodeOggVorbis({});
        const Bytes pack = SamplePack(Scrambled(ogg));
        testsupport::WriteFileBytes(packPath, pack);
        ASSERT_TRUE(
            tree.LoadRoot(packPath, 0, static_cast<std::uint32_t>(pack.size()), engine::ByteOrder::Little));
        // The sample holds four frames, numbered from 1 in every test here.
        ASSERT_EQ(tree.frames.size(), 4u);
    }
    // Clears any translator a test installed, so the following tests compare untranslated texts.
    void TearDown() override { content::SetTranslator({}); }

    Bytes NodeData(std::uint32_t frame) {
        // Uses frame - 1 because frames count from 1; at() throws for a number past the last
        // frame.
        const engine::PackNode* node = tree.Resolve(tree.frames.at(frame - 1));
        // Copies only the first size bytes of the node's data, which is the part the tests
        // compare.
        return Bytes(node->data.begin(), node->data.begin() + node->size);
    }

    FrameTransferResult Import(std::uint32_t frame, std::optional<std::filesystem::path> answer,
                               bool importRaw = false, std::uint32_t packNumber = 1) {
        prompts.answers.push_back(std::move(answer));
        return content::ImportFrame(tree, {frame, packNumber}, importRaw, prompts, memory);
    }

    // Always writes the same path with pattern seed 11. A later call overwrites the earlier
    // picture, and tests can rebuild the expected pixels with PatternBgra(width, height, 11).
    std::filesystem::path Picture(std::uint32_t width, std::uint32_t height) {
        const auto path = program / "picture.tga";
        WriteTgaPicture(path, fixtures::PatternBgra(width, height, 11), width, height);
        return path;
    }

    // A refused or cancelled import must leave both the node's bytes and the root's modified flag
    // untouched.
    void ExpectUnchanged(const Bytes& before, std::uint32_t frame) {
        EXPECT_EQ(NodeData(frame), before);
        EXPECT_FALSE(tree.root.modified);
    }

    testsupport::ScratchProgramFolder program;
    testsupport::RecordingMessageSink sink;
    ScriptedFilePrompts prompts;
    content::FrameTransferMemory memory;
    engine::CPackTree tree;
    Bytes ogg;
    std::filesystem::path packPath = program / "pack.bin";
};

// headerSize is the part of the old node kept in front of the new chain. mode is passed to
// GetDxtChainSize together with the mip count.
struct BlockImportCase {
    std::uint32_t frame;
    std::uint32_t headerSize;
    int mode;
};

TEST_F(FrameImportTest, BlockTexturesGetTheConvertersWholeChainBehindTheirOwnHeader) {
    for (const BlockImportCase& c : {BlockImportCase{kDxt1Frame, 8, 2}, BlockImportCase{kDxt5Frame, 8, 5}}) {
        SCOPED_TRACE(c.frame);
        const Bytes before = NodeData(c.frame);
        // The high nibble of the header's first byte gives the mip count, which the next test
        // shows is 3 for the DXT1 sample.
        const std::uint64_t chainSize = content::GetDxtChainSize(kSide, kSide, before[0] >> 4, c.mode);
        BlockConverter converter;
        // The converter delivers 40 bytes more than the chain needs, and the import must keep only
        // the first chainSize of them.
        converter.blocks = fixtures::PatternBytes(chainSize + 40, c.frame);

        ASSERT_EQ(Import(c.frame, Picture(kSide, kSide)), FrameTransferResult::Done);
        const Bytes after = NodeData(c.frame);
        // The node becomes the old 8-byte header followed by exactly chainSize converter bytes,
        // after a single converter call.
        ASSERT_EQ(after.size(), c.headerSize + chainSize);
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + c.headerSize, after.begin()));
        EXPECT_TRUE(std::equal(converter.blocks->begin(), converter.blocks->begin() + chainSize,
                               after.begin() + c.headerSize));
        EXPECT_EQ(converter.calls.size(), 1u);
        EXPECT_TRUE(tree.root.modified);
    }
    EXPECT_TRUE(sink.shown.empty());
    // memory keeps the path of the last picture opened.
    EXPECT_EQ(memory.lastPath, (program / "picture.tga").string());
    ASSERT_FALSE(prompts.opened.empty());
    // Only the first open request is checked for its filter and its must-exist flag.
    EXPECT_EQ(prompts.opened[0].filter, "位图文件(*.bmp;*.png)|*.bmp;*png|所有文件(*.*)|*.*||");
    EXPECT_TRUE(prompts.opened[0].mustExist);
}

TEST_F(FrameImportTest, TheDxt1ChainCountsEveryMipLevelOfTheHeader) {
    // The sample DXT1 texture names three levels: 16x16, 8x8 and 4x4 at half a byte per pixel.
    const Bytes before = NodeData(kDxt1Frame);
    ASSERT_EQ(before[0] >> 4, 3);
    BlockConverter converter;
    converter.blocks = fixtures::PatternBytes(128 + 32 + 8, 5);
    ASSERT_EQ(Import(kDxt1Frame, Picture(kSide, kSide)), FrameTransferResult::Done);
    // 8 header bytes plus 168 chain bytes. Counting only the top level would give 128, so every
    // one of the three levels must be included.
    EXPECT_EQ(NodeData(kDxt1Frame).size(), 8u + 168u);
}

TEST_F(FrameImportTest, RawStorageKeepsTheMipCountAndStoresThePicturesPixels) {
    const Bytes picture = fixtures::PatternBgra(kSide, kSide, 11);
    for (const std::uint32_t frame : {kDxt1Frame, kDxt5Frame, kRawFrame}) {
        SCOPED_TRACE(frame);
        const Bytes before = NodeData(frame);
        BlockConverter converter;
        ASSERT_EQ(Import(frame, Picture(kSide, kSide), /*importRaw=*/true), FrameTransferResult::Done);
        const Bytes after = NodeData(frame);
        // Raw storage ignores the block format: every frame ends up as the 8-byte header followed
        // by width times height times 4 BGRA bytes, 1024 for a 16-pixel side.
        ASSERT_EQ(after.size(), 8u + picture.size());
        // Byte 0 and bytes 3 to 7 keep their old values; bytes 1 and 2 get the same fixed values
        // whatever the format was.
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[1], 0x01);
        EXPECT_EQ(after[2], 0x44);
        EXPECT_TRUE(std::equal(before.begin() + 3, before.begin() + 8, after.begin() + 3));
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), after.begin() + 8));
        // The converter is never asked for blocks when storing raw.
        EXPECT_TRUE(converter.calls.empty());
    }
}

TEST_F(FrameImportTest, RawStorageOfAGappedFormatDropsTheGapSoThePixelsStartBehindTheHeader) {
    fixtures::TextureNodeSpec spec;
    spec.Format(0x59).Log2Size(kLog2Side, kLog2Side);
    // A 24-byte gap lies between the header and the half-byte-per-pixel data of this format.
    spec.gap = fixtures::PatternBytes(24, 3);
    spec.data = fixtures::PatternBytes(kSide * kSide / 2, 4);
    const Bytes texture = fixtures::BuildTextureNode(spec);
    const Bytes pack = fixtures::BuildLink({fixtures::BuildG1t({texture}), fixtures::BuildG1m(16, 1)});
    testsupport::WriteFileBytes(packPath, pack);
    // A fresh tree, so the gapped pack is loaded from nothing.
    tree = engine::CPackTree();
    ASSERT_TRUE(
        tree.LoadRoot(packPath, 0, static_cast<std::uint32_t>(pack.size()), engine::ByteOrder::Little));

    ASSERT_EQ(Import(1, Picture(kSide, kSide), /*importRaw=*/true), FrameTransferResult::Done);
    const Bytes after = NodeData(1);
    const Bytes picture = fixtures::PatternBgra(kSide, kSide, 11);
    // Exactly 8 plus the pixels: the 24 gap bytes are gone, and the pixels start right after the
    // header.
    ASSERT_EQ(after.size(), 8u + picture.size());
    EXPECT_EQ(after[1], 0x01);
    EXPECT_TRUE(std::equal(texture.begin() + 3, texture.begin() + 8, after.begin() + 3));
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), after.begin() + 8));
}

TEST_F(FrameImportTest, ATiffTurnedByItsOrientationMustMatchTheTextureAtTheSizeItShows) {
    constexpr std::uint32_t kWide = kSide, kHigh = kSide / 2;
    fixtures::TextureNodeSpec spec;
    // The texture is kSide wide and half as high, because its second log2 size is one less.
    spec.Format(0x01).Log2Size(kLog2Side, kLog2Side - 1).Data(fixtures::PatternBgra(kWide, kHigh, 7));
    const Bytes pack = fixtures::BuildLink(
        {fixtures::BuildG1t({fixtures::BuildTextureNode(spec)}), fixtures::BuildG1m(16, 1)});
    testsupport::WriteFileBytes(packPath, pack);
    tree = engine::CPackTree();
    ASSERT_TRUE(
        tree.LoadRoot(packPath, 0, static_cast<std::uint32_t>(pack.size()), engine::ByteOrder::Little));
    const Bytes before = NodeData(1);

    // Stored as tall as the texture is wide; orientation 6 shows stored row 0 as the right column.
    Bytes stored = fixtures::PatternBgra(kHigh, kWide, 3);
    // The TIFF carries only RGB, so every alpha is set to 255 here to match the opaque pixels the
    // import stores.
    for (std::size_t at = 3; at < stored.size(); at += 4) stored[at] = 255;
    Bytes turned(stored.size());
    // turned is the picture as orientation 6 shows it: shown pixel (x, y) comes from stored row
    // kWide-1-x, column y. For x = 0, y = 0 that is the last stored row, first column, and stored
    // row 0 lands in column kWide-1.
    for (std::uint32_t y = 0; y < kHigh; ++y)
        for (std::uint32_t x = 0; x < kWide; ++x)
            std::copy_n(stored.begin() + ((kWide - 1 - x) * kHigh + y) * 4, 4,
                        turned.begin() + (y * kWide + x) * 4);
    fixtures::TiffSpec tiff;
    // Stored kHigh wide and kWide tall, which is the texture's size with the two sides swapped.
    tiff.width = kHigh;
    tiff.height = kWide;
    tiff.samples = fixtures::RgbOfBgra(stored);
    const auto path = program / "turned.tif";

    // Orientation 1 shows the stored size, which does not match, so the import is refused and the
    // node is kept.
    tiff.orientation = 1;
    testsupport::WriteFileBytes(path, fixtures::EncodeTiff(tiff));
    EXPECT_EQ(Import(1, path), FrameTransferResult::Refused);
    ExpectUnchanged(before, 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "图片大小不相符！\n ");

    // Orientation 6 turns the picture to the texture's size, and the node receives the turned
    // pixels.
    tiff.orientation = 6;
    testsupport::WriteFileBytes(path, fixtures::EncodeTiff(tiff));
    ASSERT_EQ(Import(1, path), FrameTransferResult::Done);
    const Bytes after = NodeData(1);
    ASSERT_EQ(after.size(), 8u + turned.size());
    EXPECT_TRUE(std::equal(turned.begin(), turned.end(), after.begin() + 8));
}

TEST_F(FrameImportTest, PicturesThatCannotBeStoredLeaveTheNodeAsItWas) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path()> picture;
        bool converterDelivers;
        std::string text;
    };
    // Each picture is made only when its case runs inside the loop.
    const std::vector<Case> cases = {
        {"one pixel narrower", [&] { return Picture(kSide - 1, kSide); }, true, "图片大小不相符！\n "},
        {"one pixel lower", [&] { return Picture(kSide, kSide - 1); }, true, "图片大小不相符！\n "},
        {"not a picture",
         [&] {
             testsupport::WriteFileBytes(program / "junk.png", fixtures::PatternBytes(300, 1));
             return program / "junk.png";
         },
         true, "文件读取失败！\n "},
        {"a refused format",
         [&] {
             // The PSD signature and version, padded to 64 bytes with zeros.
             Bytes psd = {'8', 'B', 'P', 'S', 0, 1};
             psd.resize(64, 0);
             testsupport::WriteFileBytes(program / "layers.psd", psd);
             return program / "layers.psd";
         },
         true, "不支持这种图片格式：PSD"},
        {"a JPEG of ten colour components",  // it crashed the import inside libjpeg
         [&] {
             // A JPEG declaring ten colour components must be refused with the component count
             // named in the message.
             testsupport::WriteFileBytes(program / "ten.jpg", fixtures::BuildBlankJpeg(2048, 8, 10, 8));
             return program / "ten.jpg";
         },
         true, "不支持这种图片格式：JPEG (10 components)"},
        {"a TIFF of a compression libtiff has no decoder for",
         [&] {
             fixtures::TiffSpec spec;
             spec.samples = fixtures::PatternBytes(2 * 2 * 3, 5);
             Bytes tiff = fixtures::EncodeTiff(spec);
             // Tag 259 is the TIFF compression tag; its value is replaced by one that libtiff
             // cannot decode.
             fixtures::SetTiffTagValue(tiff, 259, 34712);
             testsupport::WriteFileBytes(program / "new.tif", tiff);
             return program / "new.tif";
         },
         true, "不支持这种图片格式：TIFF (compression 34712)"},
        {"converter fails", [&] { return Picture(kSide, kSide); }, false, "BMP转换DDS发生超时错误！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so each case expects exactly one message.
        sink.shown.clear();
        const Bytes before = NodeData(kDxt1Frame);
        BlockConverter converter;
        if (c.converterDelivers) converter.blocks = fixtures::PatternBytes(512, 2);
        EXPECT_EQ(Import(kDxt1Frame, c.picture()), FrameTransferResult::Refused);
        ExpectUnchanged(before, kDxt1Frame);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, c.text);
    }
}

TEST_F(FrameImportTest, ACancelledDialogChangesNothingAndSaysNothing) {
    for (const std::uint32_t frame : {kDxt1Frame, kSoundFrame}) {
        const Bytes before = NodeData(frame);
        // nullopt is a cancelled dialog: neither the texture nor the sound is touched, and no
        // message is shown.
        EXPECT_EQ(Import(frame, std::nullopt), FrameTransferResult::Cancelled);
        ExpectUnchanged(before, frame);
    }
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(FrameImportTest, ASoundIsWrappedWithTheFlagOfItsPack) {
    struct Case {
        std::uint32_t pack;
        std::uint32_t flag;
    };
    const auto path = program / "new.ogg";
    // A second Ogg with other encoder settings, so a successful import visibly changes the node.
    const Bytes newOgg = fixtures::EncodeOggVorbis({2, 11025, 2000, 330.0f});
    testsupport::WriteFileBytes(path, newOgg);
    // Packs 34 and 35 get flag 1, while packs 1, 33 and 36 get flag 0, so the range is checked on
    // both sides.
    for (const Case& c : {Case{1, 0}, Case{33, 0}, Case{34, 1}, Case{35, 1}, Case{36, 0}}) {
        SCOPED_TRACE(c.pack);
        ASSERT_EQ(Import(kSoundFrame, path, false, c.pack), FrameTransferResult::Done);
        // The node must equal a fresh wrapper of the scrambled new Ogg with that flag; each pass
        // replaces the previous import.
        EXPECT_EQ(NodeData(kSoundFrame), fixtures::BuildZsnd(Scrambled(newOgg), 0, c.flag));
        EXPECT_TRUE(tree.root.modified);
    }
    EXPECT_EQ(prompts.opened.back().filter, "声音文件(*.ogg)|*.ogg|所有文件(*.*)|*.*||");
    EXPECT_EQ(memory.lastPath, path.string());
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(FrameImportTest, OnlyFilesBeginningWithOggAreTakenAsSounds) {
    struct Case {
        const char* name;
        std::optional<Bytes> content;
        std::string text;
    };
    // The prefix match is case-sensitive and needs three bytes, so "Og" and "ogg" fail. A missing
    // file gives the read failure instead of the format message.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "文件读取失败！\n "},
        {"empty", Bytes{}, "请选择ogg格式的声音文件！\n"},
        {"two bytes", Bytes{'O', 'g'}, "请选择ogg格式的声音文件！\n"},
        {"lower case", Bytes{'o', 'g', 'g', 'S', 0, 0}, "请选择ogg格式的声音文件！\n"},
        {"wave", Bytes{'R', 'I', 'F', 'F', 0, 0}, "请选择ogg格式的声音文件！\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.shown.clear();
        const auto path = program / "sound.ogg";
        // Removed first, so the missing case really has no file and no earlier case leaves one
        // behind.
        std::filesystem::remove(path);
        if (c.content) testsupport::WriteFileBytes(path, *c.content);
        const Bytes before = NodeData(kSoundFrame);
        EXPECT_EQ(Import(kSoundFrame, path), FrameTransferResult::Refused);
        ExpectUnchanged(before, kSoundFrame);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, c.text);
    }
    // Only the first three bytes are looked at.
    testsupport::WriteFileBytes(program / "short.ogg", Bytes{'O', 'g', 'g'});
    EXPECT_EQ(Import(kSoundFrame, program / "short.ogg"), FrameTransferResult::Done);
}

TEST_F(FrameImportTest, AFrameThatIsNeitherTextureNorSoundIsRefusedBeforeAnyDialog) {
    EXPECT_EQ(content::ImportFrame(tree, {kModelFrame, 1}, false, prompts, memory),
              FrameTransferResult::Refused);
    // Frame 0 is refused as well, since frames count from 1, and neither call opens a dialog.
    EXPECT_EQ(content::ImportFrame(tree, {0, 1}, false, prompts, memory), FrameTransferResult::Refused);
    EXPECT_TRUE(prompts.opened.empty());
    ASSERT_EQ(sink.shown.size(), 2u);
    // Only the first message's form and buttons are checked.
    EXPECT_EQ(sink.shown[0].text, "读取当前格式失败！");
    EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Application);
    EXPECT_EQ(sink.shown[0].buttons, platform::MessageButtons::Ok);
}

// Memory that runs out is told in its own box first, then whatever the import says of the file;
// the node stays as it was.
TEST_F(FrameImportTest, MemoryThatRunsOutIsToldFirstAndLeavesTheNodeAsItWas) {
    struct Case {
        const char* name;
        std::uint32_t frame;
        std::filesystem::path file;
        std::uint64_t limit;
        std::vector<std::string> texts;
    };
    const auto oggPath = program / "new.ogg";
    testsupport::WriteFileBytes(oggPath, ogg);
    // A limit of exactly pixelBytes lets the picture's own pixel buffer through, because only
    // larger requests fail.
    const std::uint64_t pixelBytes = std::uint64_t{kSide} * kSide * 4;  // the picture still loads
    const std::vector<Case> cases = {
        {"the new texture", kRawFrame, Picture(kSide, kSide), pixelBytes,
         {engine::AllocFailureText(8 + pixelBytes)}},
        {"the new sound stream", kSoundFrame, oggPath, ogg.size() + 31,
         {engine::AllocFailureText(ogg.size() + 32), "文件读取失败！\n "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.shown.clear();
        const Bytes before = NodeData(c.frame);
        engine::SetAllocationLimitForTests(c.limit);
        const FrameTransferResult result = Import(c.frame, c.file);
        // Reset straight after the call, so the checks and the later cases allocate without a
        // limit.
        engine::SetAllocationLimitForTests(std::nullopt);
        EXPECT_EQ(result, FrameTransferResult::Refused);
        ExpectUnchanged(before, c.frame);
        std::vector<std::string> texts;
        for (const platform::Message& message : sink.shown) texts.push_back(message.text);
        EXPECT_EQ(texts, c.texts);
        ASSERT_FALSE(sink.shown.empty());
        // The allocation box is a plain message, unlike the application-form message of a frame
        // that is refused outright.
        EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Plain);
    }
}

TEST_F(FrameImportTest, MessagesAndFiltersPassThroughTranslate) {
    // Prefixes every text with EN:, so the test sees which texts pass through the translator.
    content::SetTranslator([](std::string_view text) { return "EN:" + std::string(text); });
    BlockConverter converter;
    converter.blocks = fixtures::PatternBytes(512, 2);
    // The one-pixel-narrower picture triggers the size message, which arrives translated, and so
    // does the dialog filter.
    EXPECT_EQ(Import(kDxt1Frame, Picture(kSide - 1, kSide)), FrameTransferResult::Refused);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "EN:图片大小不相符！\n ");
    EXPECT_EQ(prompts.opened[0].filter, "EN:位图文件(*.bmp;*.png)|*.bmp;*png|所有文件(*.*)|*.*||");
}

}  // namespace
