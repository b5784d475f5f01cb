// The forced import: a picture of any size replaces the shown texture, its header takes the
// picture's size, and under LOGOUT the texture is copied alone into a G1T of its own.
#include "content/frames/forced_import.h"

#include <gtest/gtest.h>

#include "content/translate.h"
#include "tests/content/frame_test_support.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/support/recording_message_sink.h"

namespace {

using content::FrameTransferResult;
using fixtures::Bytes;
using namespace frametest;

// Pack number passed with every frame; under LOGOUT the copy lands at facetemp/00007/00003.data,
// the pack and the frame each written as five digits.
constexpr std::uint32_t kPack = 7;

struct ForcedImport : ::testing::Test {
    void SetUp() override {
        // The "[en]" prefix lets the message and filter checks prove those strings are passed
        // untranslated.
        content::SetTranslator([](std::string_view text) { return "[en]" + std::string(text); });
        const Bytes pack = SamplePack(Scrambled(fixtures::EncodeOggVorbis({})));
        testsupport::WriteFileBytes(program / "pack.bin", pack);
        ASSERT_TRUE(tree.LoadRoot(program / "pack.bin", 0, static_cast<std::uint32_t>(pack.size()),
                                  engine::ByteOrder::Little));
    }
    void TearDown() override { content::SetTranslator({}); }

    // Frames are 1-based, and only the first node->size bytes of the node's data count.
    Bytes NodeData(engine::CPackTree& pack, std::uint32_t frame) {
        const engine::PackNode* node = pack.Resolve(pack.frames.at(frame - 1));
        return Bytes(node->data.begin(), node->data.begin() + node->size);
    }
    FrameTransferResult Run(std::uint32_t frame, bool logOut, std::optional<std::filesystem::path> answer) {
        prompts.answers.push_back(std::move(answer));
        return content::ForceImportFrame(tree, {frame, kPack}, false, logOut, prompts, memory);
    }

    testsupport::ScratchProgramFolder program;
    testsupport::RecordingMessageSink sink;
    ScriptedFilePrompts prompts;
    content::FrameTransferMemory memory;
    engine::CPackTree tree;
};

TEST_F(ForcedImport, APictureOfAnySizeReplacesTheTextureAndSetsItsSize) {
    const Bytes original = NodeData(tree, kRawFrame);
    // The raw texture's header length is what remains after its 16 × 16 × 4 BGRA bytes.
    const std::size_t headerSize = original.size() - std::size_t{kSide} * kSide * 4;
    struct Case {
        std::uint32_t width, height;
        std::uint8_t sizeByte;  // high nibble: log2 of the height, low: of the width, rounded up
    };
    // The size byte is the height exponent in the high nibble and the width exponent in the low
    // one: 8 × 4 gives 0x23, and 300 × 200 rounds up to 512 × 256, giving 0x89.
    for (const Case c : {Case{8, 4, 0x23}, Case{300, 200, 0x89}, Case{16, 16, 0x44}}) {
        const Bytes pixels = fixtures::PatternBgra(c.width, c.height, 3);
        WriteTgaPicture(program / "any.tga", pixels, c.width, c.height);
        ASSERT_EQ(Run(kRawFrame, false, program / "any.tga"), FrameTransferResult::Done) << c.width;
        const Bytes data = NodeData(tree, kRawFrame);
        // The node is the header followed by exactly the picture's pixels, with no padding up to
        // the rounded size.
        ASSERT_EQ(data.size(), headerSize + pixels.size());
        EXPECT_EQ(data[2], c.sizeByte) << c.width;
        EXPECT_EQ(Bytes(data.begin() + headerSize, data.end()), pixels);
        EXPECT_EQ(data[1], original[1]) << "the format stays";
    }
    EXPECT_TRUE(tree.root.modified);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(prompts.opened.at(0).filter, "位图文件(*.bmp;*.png)|*.bmp;*png|所有文件(*.*)|*.*||")
        << "never translated";
    // Without LOGOUT no facetemp copy is made.
    EXPECT_FALSE(std::filesystem::exists(program / "facetemp"));
}

TEST_F(ForcedImport, AFrameThatIsNoTextureIsRefusedUntranslatedBeforeAnyDialog) {
    // Refused before the dialog, so the queued answer is never taken.
    EXPECT_EQ(Run(kSoundFrame, true, program / "any.tga"), FrameTransferResult::Refused);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "读取当前图片格式失败！");
    EXPECT_TRUE(prompts.opened.empty());
    EXPECT_FALSE(tree.root.modified);
}

TEST_F(ForcedImport, UnderLogOutTheTextureIsCopiedAloneIntoAG1tOfItsOwn) {
    const Bytes pixels = fixtures::PatternBgra(8, 4, 5);
    WriteTgaPicture(program / "any.tga", pixels, 8, 4);
    ASSERT_EQ(Run(kRawFrame, true, program / "any.tga"), FrameTransferResult::Done);
    const std::filesystem::path copy = program / "facetemp" / "00007" / "00003.data";
    ASSERT_TRUE(std::filesystem::exists(copy));

    engine::CPackTree alone;
    ASSERT_TRUE(alone.LoadRoot(copy, 0, static_cast<std::uint32_t>(std::filesystem::file_size(copy)),
                               engine::ByteOrder::Little));
    EXPECT_EQ(alone.root.kind, engine::PackNodeKind::G1tContainer);
    ASSERT_EQ(alone.frames.size(), 1u);
    // The lone G1T copy holds the same bytes as the imported node in the pack.
    EXPECT_EQ(NodeData(alone, 1), NodeData(tree, kRawFrame));
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
