/*
 * Checks single-frame export from a loaded sample pack. The fixture writes a pack to disk and
 * loads it into the tree, and each Export call queues one scripted save-dialog answer before
 * calling content::ExportFrame for pack number 1. Sounds are expected as their plain Ogg bytes,
 * while textures are written in a format picked by the chosen name's extension. The last path and
 * extension are kept in memory. Each test then checks the result code, the written file, the
 * messages in the sink, the dialog request recorded by prompts and the root's modified flag. An
 * answer of nullopt stands for a cancelled dialog.
 */
#include <gtest/gtest.h>

#include "content/frames/frame_transfer.h"
#include "tests/content/frame_test_support.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/support/recording_message_sink.h"

namespace {

using fixtures::Bytes;
using namespace frametest;
using content::FrameTransferResult;

struct FrameExportTest : ::testing::Test, FrameCommandScene {
    void SetUp() override {
        ogg = fixtures::EncodeOggVorbis({});
        // The sound goes into the pack scrambled, so a byte-for-byte match with ogg shows that the
        // export unscrambles it.
        Load(SamplePack(Scrambled(ogg)));
    }

    // Tests that need another pack call this again with their own bytes after SetUp has loaded the
    // sample.
    void Load(const Bytes& pack) {
        testsupport::WriteFileBytes(packPath, pack);
        // An ASSERT in a void helper ends only this helper, so a failed load still lets the test
        // body run on.
        ASSERT_TRUE(
            tree.LoadRoot(packPath, 0, static_cast<std::uint32_t>(pack.size()), engine::ByteOrder::Little));
    }

    // Queues exactly one dialog answer per call. Frame numbers count from 1, and the second field
    // of the pair is the pack number, fixed at 1 here.
    FrameTransferResult Export(std::uint32_t frame, std::optional<std::filesystem::path> answer) {
        prompts.answers.push_back(std::move(answer));
        return content::ExportFrame(tree, {frame, 1}, prompts, memory);
    }

    bool StartsWith(const std::filesystem::path& path, std::string_view magic) {
        // Checked first, so a file that was never written fails the expectation instead of being
        // read.
        if (!std::filesystem::exists(path)) return false;
        const Bytes bytes = testsupport::ReadFileBytes(path);
        // Compares only the first magic.size() bytes; a file shorter than the magic counts as not
        // matching.
        return bytes.size() >= magic.size() &&
               std::string_view(reinterpret_cast<const char*>(bytes.data()), magic.size()) == magic;
    }

    Bytes ogg;
    std::filesystem::path packPath = program / "pack.bin";
};

TEST_F(FrameExportTest, ASoundIsWrittenAsItsOggBytesUnderAnOggName) {
    struct Case {
        const char* chosen;
        const char* written;
        const char* lastExt;
    };
    // The extension is matched without regard to case, and only .ogg is kept as it is: "y" becomes
    // y.ogg and "z.wav" becomes z.wav.ogg. lastExt keeps the chosen name's own extension, which is
    // empty for "y".
    for (const Case& c : {Case{"x.OGG", "x.OGG", "ogg"}, Case{"y", "y.ogg", ""},
                          Case{"z.wav", "z.wav.ogg", "wav"}, Case{"w.ogg", "w.ogg", "ogg"}}) {
        SCOPED_TRACE(c.chosen);
        ASSERT_EQ(Export(kSoundFrame, out / c.chosen), FrameTransferResult::Done);
        EXPECT_EQ(testsupport::ReadFileBytes(out / c.written), ogg);
        EXPECT_EQ(memory.lastPath, (out / c.written).string());
        EXPECT_EQ(memory.lastExt, c.lastExt);
    }
    // The lengthened name took the place of the chosen one, so nothing was written under z.wav
    // itself.
    EXPECT_FALSE(std::filesystem::exists(out / "z.wav"));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_FALSE(tree.root.modified);
    // Only the first dialog request is checked. Sounds get no default extension, and the dialog is
    // asked to confirm overwriting.
    const content::FileDialogRequest& request = prompts.saved.at(0);
    EXPECT_EQ(request.filter, "声音文件(*.ogg)|*.ogg|所有文件(*.*)|*.*||");
    EXPECT_TRUE(request.defaultExtension.empty());
    EXPECT_TRUE(request.askBeforeOverwrite);
}

TEST_F(FrameExportTest, ALengthenedNameThatExistsIsOnlyReplacedWhenTheUserAgrees) {
    const Bytes old = fixtures::PatternBytes(10, 1);
    // A file already sits at the lengthened name. The dialog only confirmed the chosen a.wav, so
    // the export itself must ask before replacing a.wav.ogg.
    testsupport::WriteFileBytes(out / "a.wav.ogg", old);
    // The scripted No makes the export return Cancelled and leave the old ten bytes in place.
    sink.Answer(platform::MessageAnswer::No);
    EXPECT_EQ(Export(kSoundFrame, out / "a.wav"), FrameTransferResult::Cancelled);
    EXPECT_EQ(testsupport::ReadFileBytes(out / "a.wav.ogg"), old);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(sink.shown[0].text, "文件已存在，要替换它吗？\n" + (out / "a.wav.ogg").string());

    // The answer is set again before the second call; Yes lets the export overwrite the file with
    // the Ogg bytes.
    sink.Answer(platform::MessageAnswer::Yes);
    EXPECT_EQ(Export(kSoundFrame, out / "a.wav"), FrameTransferResult::Done);
    EXPECT_EQ(testsupport::ReadFileBytes(out / "a.wav.ogg"), ogg);
}

TEST_F(FrameExportTest, ADamagedSoundIsRefusedAndWritesNoFile) {
    Bytes damaged = fixtures::BuildZsnd(Scrambled(ogg));
    // Overwrites the u32 at offset 4 with the Ogg length plus one, so the wrapped sound no longer
    // agrees with its data.
    fixtures::SetU32(damaged, 4, static_cast<std::uint32_t>(ogg.size() + 1));
    const Bytes g1t = fixtures::BuildG1t({SampleTextureNode(kRawFrame)});
    // Two frames: frame 1 is a raw texture and frame 2 is the damaged sound.
    Load(fixtures::BuildLink({g1t, fixtures::BuildG1l(damaged)}));
    ASSERT_EQ(tree.frames.size(), 2u);
    EXPECT_EQ(Export(2, out / "d.ogg"), FrameTransferResult::Refused);
    EXPECT_FALSE(std::filesystem::exists(out / "d.ogg"));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "声音数据已损坏！");
}

TEST_F(FrameExportTest, TheNamesExtensionAloneChoosesThePictureFormat) {
    struct Case {
        const char* chosen;
        const char* written;
        std::string_view magic;
    };
    // Each file is checked only by its leading signature. These are BM for BMP, the PNG signature,
    // FF D8 FF for JPEG, II* for little-endian TIFF, RIFF for WebP, and a true-colour TGA header
    // starting 0, 0, 2. Case "d" shows that a name without an extension gets .png.
    for (const Case& c : {Case{"a.bmp", "a.bmp", "BM"}, Case{"b.png", "b.png", "\x89PNG"},
                          Case{"c.PNG", "c.PNG", "\x89PNG"}, Case{"d", "d.png", "\x89PNG"},
                          Case{"e.jpg", "e.jpg", "\xFF\xD8\xFF"}, Case{"f.TIF", "f.TIF", "II*"},
                          Case{"g.webp", "g.webp", "RIFF"}, Case{"h.tga", "h.tga", std::string_view("\0\0\x02", 3)}}) {
        SCOPED_TRACE(c.chosen);
        ASSERT_EQ(Export(kDxt1Frame, out / c.chosen), FrameTransferResult::Done);
        EXPECT_TRUE(StartsWith(out / c.written, c.magic));
        EXPECT_EQ(memory.lastPath, (out / c.written).string());
    }
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_FALSE(tree.root.modified);
    const content::FileDialogRequest& request = prompts.saved.at(0);
    // The filter offers only PNG and BMP, yet the other extensions still work, because the name
    // decides the format, not the filter.
    EXPECT_EQ(request.filter, "PNG(*.png)|*.png|位图文件(*.bmp)|*.bmp|所有文件(*.*)|*.*||");
    EXPECT_EQ(request.defaultExtension, ".png|.bmp");
    EXPECT_TRUE(request.askBeforeOverwrite);
}

TEST_F(FrameExportTest, AnExtensionNoPictureFormatHasWritesNothing) {
    // An unknown extension is refused by name, with the extension shown in upper case, and no file
    // is created.
    EXPECT_EQ(Export(kRawFrame, out / "e.xyz"), FrameTransferResult::Refused);
    EXPECT_FALSE(std::filesystem::exists(out / "e.xyz"));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "不支持这种图片格式：XYZ") << "refused by name, as the readers refuse";
}

TEST_F(FrameExportTest, AFileThatCannotBeWrittenIsReported) {
    // The subfolder does not exist, so the write fails. rfind at position 0 checks that the
    // message starts with the failure prefix.
    EXPECT_EQ(Export(kRawFrame, out / "missing" / "f.png"), FrameTransferResult::Refused);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text.rfind("导出失败！\n ", 0), 0u);
    // A sound fails the same way and adds exactly one more message.
    EXPECT_EQ(Export(kSoundFrame, out / "missing" / "g.ogg"), FrameTransferResult::Refused);
    EXPECT_EQ(sink.shown.size(), 2u);
}

TEST_F(FrameExportTest, ATextureShorterThanItsHeaderNamesIsRefusedBeforeTheDialog) {
    Bytes shortTexture = SampleTextureNode(kRawFrame);
    // Dropping the last byte leaves the texture shorter than its header says. Export then refuses
    // before any dialog opens, with the same text as a frame that is no texture.
    shortTexture.resize(shortTexture.size() - 1);
    Load(fixtures::BuildLink({fixtures::BuildG1t({shortTexture}), fixtures::BuildG1m(16, 1)}));
    ASSERT_EQ(tree.frames.size(), 1u);
    EXPECT_EQ(Export(1, out / "s.png"), FrameTransferResult::Refused);
    EXPECT_TRUE(prompts.saved.empty());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "未知的图片数据!");
}

TEST_F(FrameExportTest, ACancelledDialogWritesNothing) {
    EXPECT_EQ(Export(kDxt5Frame, std::nullopt), FrameTransferResult::Cancelled);
    EXPECT_EQ(Export(kSoundFrame, std::nullopt), FrameTransferResult::Cancelled);
    // Two cancelled dialogs, one for a texture and one for a sound, leave the out folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(FrameExportTest, AFrameThatIsNeitherTextureNorSoundIsRefused) {
    // Called directly with no queued answer, since a model frame is refused before a dialog would
    // read one.
    EXPECT_EQ(content::ExportFrame(tree, {kModelFrame, 1}, prompts, memory), FrameTransferResult::Refused);
    EXPECT_TRUE(prompts.saved.empty());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "未知的图片数据!");
}

}  // namespace
