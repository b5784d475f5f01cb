// Frames exported and imported through real picture files and the built texture converter,
// then saved into the archive and loaded back.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/textures/texture_decode.h"
#include "tests/content/save_revert_support.h"

namespace {

using fixtures::Bytes;
using namespace frametest;
using content::FrameTransferResult;

// The file's pixels as B, G, R, A, top row first, read with FreeImage directly.
Bytes ReadPictureFile(const std::filesystem::path& path, std::uint32_t& width, std::uint32_t& height) {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
    if (!loaded) return {};
    FIBITMAP* picture = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    width = FreeImage_GetWidth(picture);
    height = FreeImage_GetHeight(picture);
    Bytes pixels;
    for (std::uint32_t y = 0; y < height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(picture, static_cast<int>(height - 1 - y));
        for (std::uint32_t x = 0; x < width; ++x)
            pixels.insert(pixels.end(), {row[4 * x + FI_RGBA_BLUE], row[4 * x + FI_RGBA_GREEN],
                                         row[4 * x + FI_RGBA_RED], row[4 * x + FI_RGBA_ALPHA]});
    }
    FreeImage_Unload(picture);
    return pixels;
}

double MeanColourError(const Bytes& a, const Bytes& b) {
    double sum = 0;
    for (std::size_t at = 0; at < a.size(); at += 4)
        for (std::size_t channel = 0; channel < 3; ++channel)
            sum += std::abs(int{a[at + channel]} - int{b[at + channel]});
    return sum / static_cast<double>(a.size() / 4 * 3);
}

struct FrameRoundTripTest : ArchiveFixture {
    void SetUp() override {
        ArchiveFixture::SetUp();
        InstallBuiltConverter(program);
    }

    const engine::PackNode& Node(std::uint32_t frame) {
        return *curPack.Resolve(curPack.frames.at(frame - 1));
    }
    Bytes NodeData(std::uint32_t frame) {
        const engine::PackNode& node = Node(frame);
        return Bytes(node.data.begin(), node.data.begin() + node.size);
    }
    Bytes DecodedPixels(std::uint32_t frame) {
        const engine::Expected<content::BgraPicture> picture =
            content::DecodeTextureNode(NodeData(frame), engine::ByteOrder::Little);
        EXPECT_TRUE(picture);
        return picture ? picture->pixels : Bytes{};
    }
};

TEST_F(FrameRoundTripTest, ExportedPicturesHoldTheDecodedPixels) {
    LoadPack(kPlainPack);
    for (const std::uint32_t frame : {kDxt1Frame, kDxt5Frame, kRawFrame}) {
        const Bytes decoded = DecodedPixels(frame);
        for (const char* extension : {".png", ".bmp"}) {
            SCOPED_TRACE(std::to_string(frame) + extension);
            const auto path = game / ("frame" + std::to_string(frame) + extension);
            prompts.answers.push_back(path);
            ASSERT_EQ(content::ExportFrame(curPack, {frame, kPlainPack}, prompts, memory),
                      FrameTransferResult::Done);
            std::uint32_t width = 0, height = 0;
            const Bytes written = ReadPictureFile(path, width, height);
            EXPECT_EQ(width, kSide);
            EXPECT_EQ(height, kSide);
            ASSERT_EQ(written.size(), decoded.size());
            EXPECT_EQ(MeanColourError(written, decoded), 0.0);
            if (std::string_view(extension) == ".png") {
                EXPECT_EQ(written, decoded);
            }
        }
    }
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(FrameRoundTripTest, AnImportedPictureIsFoundInTheSavedArchive) {
    struct Case {
        std::uint32_t frame;
        int alphaMode;
    };
    LoadPack(kZp1Pack);
    const Bytes soundBefore = NodeData(kSoundFrame);
    const Bytes rawBefore = NodeData(kRawFrame);
    std::vector<Bytes> sources;
    for (const Case& c : {Case{kDxt1Frame, 0}, Case{kDxt5Frame, 2}}) {
        sources.push_back(fixtures::SmoothBgra(kSide, kSide, c.alphaMode));
        const auto path = game / ("picture" + std::to_string(c.frame) + ".tga");
        WriteTgaPicture(path, sources.back(), kSide, kSide);
        prompts.answers.push_back(path);
        ASSERT_EQ(content::ImportFrame(curPack, {c.frame, kZp1Pack}, false, prompts, memory),
                  FrameTransferResult::Done);
    }
    ASSERT_TRUE(Save(kZp1Pack, kDxt5Frame).saved);
    EXPECT_TRUE(sink.shown.empty());

    const std::vector<Bytes> after = Entries();
    EXPECT_EQ(after[0], originalEntries[0]);
    EXPECT_EQ(after[1], originalEntries[1]);
    EXPECT_EQ(after[3], originalEntries[3]);
    LoadPack(kZp1Pack);
    EXPECT_LT(MeanColourError(DecodedPixels(kDxt1Frame), sources[0]), 12.0);
    EXPECT_LT(MeanColourError(DecodedPixels(kDxt5Frame), sources[1]), 12.0);
    EXPECT_EQ(NodeData(kSoundFrame), soundBefore);
    EXPECT_EQ(NodeData(kRawFrame), rawBefore);
}

TEST_F(FrameRoundTripTest, AnImportedSoundComesBackAsTheSameOggBytes) {
    LoadPack(kPlainPack);
    const Bytes texturesBefore = NodeData(kDxt1Frame);
    ImportNewSound(kPlainPack);
    ASSERT_TRUE(Save(kPlainPack, kSoundFrame, 0).saved);

    const std::vector<Bytes> after = Entries();
    EXPECT_EQ(after[0], originalEntries[0]);
    EXPECT_EQ(after[2], originalEntries[2]);
    EXPECT_EQ(after[3], originalEntries[3]);
    LoadPack(kPlainPack);
    EXPECT_EQ(NodeData(kDxt1Frame), texturesBefore);
    prompts.answers.push_back(game / "back.ogg");
    ASSERT_EQ(content::ExportFrame(curPack, {kSoundFrame, kPlainPack}, prompts, memory),
              FrameTransferResult::Done);
    EXPECT_EQ(testsupport::ReadFileBytes(game / "back.ogg"), newOgg);
}

}  // namespace
