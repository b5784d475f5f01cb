// The frame import and export cores called headlessly, as the batch calls them: one result per
// way of failing, no box of their own, and the node left as it was on every failure.
#include <gtest/gtest.h>

#include <functional>

#include "content/frames/frame_export_core.h"
#include "content/frames/frame_import_core.h"
#include "content/pictures/picture_files.h"
#include "content/sounds/sound_stream.h"
#include "tests/content/frame_test_support.h"
#include "tests/support/recording_message_sink.h"

namespace {

using content::FrameCoreResult;
using fixtures::Bytes;
using namespace frametest;

struct FrameCoresTest : ::testing::Test {
    void SetUp() override {
        // LoadSamplePack reports only through EXPECT, so this turns any of its failures into a
        // stop before the tests use a half-loaded tree.
        ogg = LoadSamplePack(tree, packPath);
        ASSERT_FALSE(HasFailure());
    }

    const engine::PackLocator& Frame(std::uint32_t frame) { return tree.frames.at(frame - 1); }
    engine::PackNode& Node(std::uint32_t frame) { return *tree.Resolve(Frame(frame)); }
    Bytes NodeData(std::uint32_t frame) {
        const engine::PackNode& node = Node(frame);
        return Bytes(node.data.begin(), node.data.begin() + node.size);
    }
    // Cuts the node's data short behind the pack's back, as a damaged pack would hold it.
    void Truncate(std::uint32_t frame, std::size_t size) {
        Node(frame).data.resize(size);
        Node(frame).size = static_cast<std::uint32_t>(size);
    }
    // Always writes to the same picture.tga, so each call replaces the previous picture.
    std::filesystem::path Picture(std::uint32_t width, std::uint32_t height) {
        const auto path = program / "picture.tga";
        WriteTgaPicture(path, fixtures::PatternBgra(width, height, 11), width, height);
        return path;
    }
    std::filesystem::path File(const Bytes& bytes) {
        const auto path = program / "sound.ogg";
        testsupport::WriteFileBytes(path, bytes);
        return path;
    }

    testsupport::ScratchProgramFolder program;
    testsupport::RecordingMessageSink sink;
    engine::CPackTree tree;
    Bytes ogg;
    // Declared after program, so the program folder already exists when this path is built from
    // it.
    std::filesystem::path packPath = program / "pack.bin";
};

// The frame is the one whose node is compared before and after the call.
struct FailureCase {
    const char* name;
    std::uint32_t frame;
    std::function<FrameCoreResult()> call;
    FrameCoreResult expected;
};

TEST_F(FrameCoresTest, ImportsRefuseWithAResultAndLeaveTheNodeAndThePackAsTheyWere) {
    // Strict rules reject a picture whose size differs from the texture's; the sound rules demand
    // the Ogg signature and use value word 0.
    const content::PictureImportRules strict{.importRaw = false, .sizeMustMatch = true};
    const content::SoundImportRules single{.valueWord = 0, .requireOggSignature = true};
    const std::vector<FailureCase> cases = {
        {"picture into a sound", kSoundFrame,
         [&] {
             return content::ImportPictureIntoTexture(tree, Frame(kSoundFrame), Picture(kSide, kSide), strict)
                 .result;
         },
         FrameCoreResult::NotATexture},
        {"missing picture", kRawFrame,
         [&] {
             return content::ImportPictureIntoTexture(tree, Frame(kRawFrame), program / "none.png", strict)
                 .result;
         },
         FrameCoreResult::FileUnreadable},
        {"no picture", kRawFrame,
         [&] {
             // Three bytes that are no picture count as unreadable, the same as a missing file.
             return content::ImportPictureIntoTexture(tree, Frame(kRawFrame), File({1, 2, 3}), strict).result;
         },
         FrameCoreResult::FileUnreadable},
        {"other size", kRawFrame,
         [&] {
             return content::ImportPictureIntoTexture(tree, Frame(kRawFrame), Picture(kSide, 8), strict)
                 .result;
         },
         FrameCoreResult::SizeMismatch},
        {"Ogg into a texture", kDxt1Frame,
         [&] { return content::ImportOggIntoSound(tree, Frame(kDxt1Frame), File(ogg), single).result; },
         FrameCoreResult::NotASound},
        {"missing Ogg", kSoundFrame,
         [&] {
             return content::ImportOggIntoSound(tree, Frame(kSoundFrame), program / "none.ogg", single)
                 .result;
         },
         FrameCoreResult::FileUnreadable},
        {"no Ogg signature", kSoundFrame,
         [&] {
             return content::ImportOggIntoSound(tree, Frame(kSoundFrame), File({'O', 'g', 'x', 0}), single)
                 .result;
         },
         FrameCoreResult::NotOgg},
    };
    // For every case the node keeps its bytes, the root stays unmodified, and the cores show no
    // box of their own.
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = NodeData(c.frame);
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(NodeData(c.frame), before);
        EXPECT_FALSE(tree.root.modified);
        EXPECT_TRUE(sink.shown.empty());
    }
}

// The caller names the format in its message from the outcome, without reading the file again.
TEST_F(FrameCoresTest, ARefusedPictureFormatComesBackByName) {
    // "8BPS" followed by 0 and 1, padded with zeros to 64 bytes, is enough for the format to be
    // recognised and refused by name.
    Bytes psd = {'8', 'B', 'P', 'S', 0, 1};
    psd.resize(64, 0);
    const auto path = program / "layers.psd";
    testsupport::WriteFileBytes(path, psd);
    const Bytes before = NodeData(kRawFrame);
    const content::FrameCoreOutcome outcome =
        content::ImportPictureIntoTexture(tree, Frame(kRawFrame), path, {});
    EXPECT_EQ(outcome.result, FrameCoreResult::UnsupportedPictureFormat);
    EXPECT_EQ(outcome.refusedFormat, "PSD");
    EXPECT_EQ(NodeData(kRawFrame), before);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(FrameCoresTest, AHeaderLongerThanTheNodeIsADamagedTextureForImportAndExport) {
    // Four bytes cannot hold a texture header, so the import stops before converting.
    Truncate(kDxt1Frame, 4);
    const Bytes before = NodeData(kDxt1Frame);
    EXPECT_EQ(content::ImportPictureIntoTexture(tree, Frame(kDxt1Frame), Picture(kSide, kSide), {}).result,
              FrameCoreResult::DamagedTexture);
    EXPECT_EQ(NodeData(kDxt1Frame), before);
    // One byte short of the raw texture's pixels makes the export refuse without creating the
    // file.
    Truncate(kRawFrame, NodeData(kRawFrame).size() - 1);
    EXPECT_EQ(content::ExportTextureAsPicture(Node(kRawFrame), engine::ByteOrder::Little, program / "out.bmp")
                  .result,
              FrameCoreResult::DamagedTexture);
    EXPECT_FALSE(std::filesystem::exists(program / "out.bmp"));
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(FrameCoresTest, AFailedConversionLeavesTheTextureAsItWas) {
    BlockConverter converter;  // delivers no DDS
    const Bytes before = NodeData(kDxt5Frame);
    EXPECT_EQ(content::ImportPictureIntoTexture(tree, Frame(kDxt5Frame), Picture(kSide, kSide), {}).result,
              FrameCoreResult::ConversionFailed);
    EXPECT_EQ(NodeData(kDxt5Frame), before);
    EXPECT_FALSE(tree.root.modified);
}

TEST_F(FrameCoresTest, TheBatchRuleTakesAPictureOfAnySizeAndSetsTheSizeExponentsFromIt) {
    const content::PictureImportRules anySize{.importRaw = false, .sizeMustMatch = false};
    ASSERT_EQ(content::ImportPictureIntoTexture(tree, Frame(kRawFrame), Picture(20, 12), anySize).result,
              FrameCoreResult::Done);
    const Bytes after = NodeData(kRawFrame);
    // An 8-byte header followed by 20 × 12 × 4 pixel bytes.
    ASSERT_EQ(after.size(), 8u + 20 * 12 * 4);
    // 12 rounds up to 16 and 20 up to 32, giving exponents 4 and 5.
    EXPECT_EQ(after[2], 0x45);  // e(12) = 4 high, e(20) = 5 low
    EXPECT_TRUE(tree.root.modified);
}

// The value word passed in, with the header value and flag expected from it.
struct ValueWordCase {
    std::int32_t valueWord;
    std::uint32_t value;
    std::uint32_t flag;
};

TEST_F(FrameCoresTest, TheCallerChoosesTheSoundsValueWordAndWhetherTheOggSignatureIsRequired) {
    const Bytes notOgg = fixtures::PatternBytes(100, 3);
    // -1 gives value 0 with flag 1, 7 gives value 7 with flag 0, and 0 gives 0 and 0; each pass
    // replaces the same sound's stream.
    for (const ValueWordCase& c : {ValueWordCase{-1, 0, 1}, ValueWordCase{7, 7, 0}, ValueWordCase{0, 0, 0}}) {
        SCOPED_TRACE(c.valueWord);
        const content::SoundImportRules batch{.valueWord = c.valueWord, .requireOggSignature = false};
        ASSERT_EQ(content::ImportOggIntoSound(tree, Frame(kSoundFrame), File(notOgg), batch).result,
                  FrameCoreResult::Done);
        const Bytes stream = NodeData(kSoundFrame);
        // 132 bytes are the 100 payload bytes plus 32 of stream header; unwrapping gives back the
        // 100 bytes as given.
        ASSERT_EQ(stream.size(), 132u);
        const std::optional<content::ZsndHeader> header = content::ReadZsndHeader(stream);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->value, c.value);
        EXPECT_EQ(header->flag, c.flag);
        EXPECT_EQ(content::UnwrapSoundStream(stream), notOgg);
    }
    // 34 and 35 map to -1, and 36 to 0.
    EXPECT_EQ(content::SingleImportValueWord(34), -1);
    EXPECT_EQ(content::SingleImportValueWord(35), -1);
    EXPECT_EQ(content::SingleImportValueWord(36), 0);
}

TEST_F(FrameCoresTest, ExportsWriteThePictureAndTheOggOrSayWhyNot) {
    ASSERT_EQ(content::ExportTextureAsPicture(Node(kRawFrame), engine::ByteOrder::Little, program / "raw.bmp")
                  .result,
              FrameCoreResult::Done);
    const std::optional<content::BgraPicture> written = content::LoadPictureFile(program / "raw.bmp").picture;
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, kSide);
    EXPECT_EQ(written->height, kSide);
    ASSERT_EQ(content::ExportSoundOgg(Node(kSoundFrame), program / "sound out.ogg").result,
              FrameCoreResult::Done);
    // The exported Ogg equals the bytes as encoded, before Scrambled changed them for the pack.
    EXPECT_EQ(testsupport::ReadFileBytes(program / "sound out.ogg"), ogg);

    EXPECT_EQ(content::ExportTextureAsPicture(Node(kSoundFrame), engine::ByteOrder::Little, program / "a.png")
                  .result,
              FrameCoreResult::NotATexture);
    EXPECT_EQ(content::ExportSoundOgg(Node(kRawFrame), program / "a.ogg").result, FrameCoreResult::NotASound);
    EXPECT_EQ(content::ExportTextureAsPicture(Node(kRawFrame), engine::ByteOrder::Little,
                                              program / "missing" / "a.png")
                  .result,
              FrameCoreResult::WriteFailed);
    EXPECT_EQ(content::ExportSoundOgg(Node(kSoundFrame), program / "missing" / "a.ogg").result,
              FrameCoreResult::WriteFailed);
    // A sound stream one byte short of its recorded length is damaged, and no file is written for
    // it.
    Truncate(kSoundFrame, NodeData(kSoundFrame).size() - 1);
    EXPECT_EQ(content::ExportSoundOgg(Node(kSoundFrame), program / "damaged.ogg").result,
              FrameCoreResult::DamagedSound);
    EXPECT_FALSE(std::filesystem::exists(program / "damaged.ogg"));
    EXPECT_FALSE(std::filesystem::exists(program / "a.png"));
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
