// Frames exported and imported through real picture files and the built texture converter,
// then saved into the archive and loaded back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/textures/texture_decode.h"
#include "tests/content/save_revert_support.h"
#include "tests/fixtures/library_pictures.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;
using namespace frametest;
using content::FrameTransferResult;

// Little-endian 32-bit read through at(), so an offset past the end throws instead of reading. The
// last byte is widened to 32 bits before its shift by 24, which keeps a top byte of 128 or more
// unsigned.
std::uint32_t U32At(const Bytes& file, std::size_t at) {
    return file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 | std::uint32_t{file.at(at + 3)} << 24;
}

// The pixels of a 32-bit uncompressed BMP file, read here by its header's fields alone.
Bytes ReadBmp32(const Bytes& file, std::uint32_t& width, std::uint32_t& height) {
    // The file needs at least 54 bytes (the 14-byte file header and the 40-byte info header), the
    // BM mark, 32 bits per pixel at offset 28 and compression 0 at offset 30. Otherwise the result
    // is empty and width and height are left as they were.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || file[28] != 32 || U32At(file, 30) != 0) return {};
    width = U32At(file, 18);
    const auto signedHeight = static_cast<std::int32_t>(U32At(file, 22));
    // A negative height marks rows stored top row first, and the height used is its size, so a
    // field of 0xFFFFFFFC gives 4 top-down rows.
    height = static_cast<std::uint32_t>(signedHeight < 0 ? -signedHeight : signedHeight);
    // At four bytes a pixel each row is already a multiple of four, so rows are read with no
    // padding between them.
    const std::size_t rowBytes = std::size_t{width} * 4;
    const std::size_t offset = U32At(file, 10);
    // The pixel data, starting at the offset stored at byte 10, must reach through every row, or
    // nothing is returned.
    if (file.size() < offset + rowBytes * height) return {};
    Bytes pixels;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Bottom-up files are read from their last stored row, so with height 4, output row 0
        // comes from stored row 3 and the result is top row first either way.
        const std::size_t row = signedHeight < 0 ? y : height - 1 - y;
        const auto start = file.begin() + static_cast<std::ptrdiff_t>(offset + row * rowBytes);
        pixels.insert(pixels.end(), start, start + static_cast<std::ptrdiff_t>(rowBytes));
    }
    return pixels;
}

// The file's pixels as B, G, R, A, top row first, read by libpng or by the BMP fields directly.
Bytes ReadPictureFile(const std::filesystem::path& path, std::uint32_t& width, std::uint32_t& height) {
    const Bytes file = testsupport::ReadFileBytes(path);
    // Only a .bmp extension takes the BMP path; any other file is handed to libpng.
    if (path.extension() == ".bmp") return ReadBmp32(file, width, height);
    const std::optional<fixtures::DecodedBgra> png = fixtures::DecodePngWithLibpng(file);
    if (!png) return {};
    width = png->width;
    height = png->height;
    return png->pixels;
}

// Mean absolute difference over B, G and R of every pixel, with alpha left out: one pixel off by 6
// in blue alone gives 6 / 3 = 2. Both pictures are taken to be the same size, and an empty one
// gives 0 / 0, which fails any less-than check.
double MeanColourError(const Bytes& a, const Bytes& b) {
    double sum = 0;
    for (std::size_t at = 0; at < a.size(); at += 4)
        for (std::size_t channel = 0; channel < 3; ++channel)
            sum += std::abs(int{a[at + channel]} - int{b[at + channel]});
    return sum / static_cast<double>(a.size() / 4 * 3);
}

// Each test runs the archive fixture's setup first and then installs the built converter, so
// imports and exports here go through the real conversion.
struct FrameRoundTripTest : ArchiveFixture {
    void SetUp() override {
        ArchiveFixture::SetUp();
        InstallBuiltConverter(program);
    }

    // Frame numbers count from one: frame n is entry n - 1 of the pack's frames, resolved to its
    // node.
    const engine::PackNode& Node(std::uint32_t frame) {
        return *curPack.Resolve(curPack.frames.at(frame - 1));
    }
    // Only the first node.size bytes of the node's data belong to the frame.
    Bytes NodeData(std::uint32_t frame) {
        const engine::PackNode& node = Node(frame);
        return Bytes(node.data.begin(), node.data.begin() + node.size);
    }
    // A frame that fails to decode records a test failure and yields no bytes, so the comparisons
    // made against it fail as well.
    Bytes DecodedPixels(std::uint32_t frame) {
        const engine::Expected<content::BgraPicture> picture =
            content::DecodeTextureNode(NodeData(frame), engine::ByteOrder::Little);
        EXPECT_TRUE(picture);
        return picture ? picture->pixels : Bytes{};
    }
};

// Each texture frame is exported as PNG and as BMP, and each file read back must hold the
// decoder's own pixels byte for byte, alpha included.
TEST_F(FrameRoundTripTest, ExportedPicturesHoldTheDecodedPixels) {
    LoadPack(kPlainPack);
    for (const std::uint32_t frame : {kDxt1Frame, kDxt5Frame, kRawFrame}) {
        const Bytes decoded = DecodedPixels(frame);
        for (const char* extension : {".png", ".bmp"}) {
            SCOPED_TRACE(std::to_string(frame) + extension);
            const auto path = game / ("frame" + std::to_string(frame) + extension);
            // The export asks for a destination, so the answer is queued before the call to make
            // it receive this path.
            prompts.answers.push_back(path);
            ASSERT_EQ(content::ExportFrame(curPack, {frame, kPlainPack}, prompts, memory),
                      FrameTransferResult::Done);
            std::uint32_t width = 0, height = 0;
            const Bytes written = ReadPictureFile(path, width, height);
            EXPECT_EQ(width, kSide);
            EXPECT_EQ(height, kSide);
            ASSERT_EQ(written.size(), decoded.size());
            EXPECT_EQ(written, decoded) << "colours and alpha alike";
        }
    }
    // None of the six exports may have shown a message.
    EXPECT_TRUE(sink.shown.empty());
}

// Two texture frames are replaced from TGA files, then the archive is saved and reloaded; the
// frames that were not imported must come back unchanged.
TEST_F(FrameRoundTripTest, AnImportedPictureIsFoundInTheSavedArchive) {
    struct Case {
        std::uint32_t frame;
        int alphaMode;
    };
    LoadPack(kZp1Pack);
    // Kept so the frames that are not imported can be compared after the reload.
    const Bytes soundBefore = NodeData(kSoundFrame);
    const Bytes rawBefore = NodeData(kRawFrame);
    std::vector<Bytes> sources;
    for (const Case& c : {Case{kDxt1Frame, 0}, Case{kDxt5Frame, 2}}) {
        // Each source is kept so the reloaded frame can be compared with it.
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
    // Entries 0, 1 and 3 must be byte for byte as they were; entry 2 is not compared.
    EXPECT_EQ(after[0], originalEntries[0]);
    EXPECT_EQ(after[1], originalEntries[1]);
    EXPECT_EQ(after[3], originalEntries[3]);
    // Reloading makes the checks below read what the save wrote rather than the pack in memory.
    LoadPack(kZp1Pack);
    // DXT compression loses detail, so each frame need only come within a mean of 12 levels per
    // colour channel.
    EXPECT_LT(MeanColourError(DecodedPixels(kDxt1Frame), sources[0]), 12.0);
    EXPECT_LT(MeanColourError(DecodedPixels(kDxt5Frame), sources[1]), 12.0);
    EXPECT_EQ(NodeData(kSoundFrame), soundBefore);
    EXPECT_EQ(NodeData(kRawFrame), rawBefore);
}

// A new sound, once imported and saved, must leave the textures unchanged and export back as
// newOgg byte for byte.
TEST_F(FrameRoundTripTest, AnImportedSoundComesBackAsTheSameOggBytes) {
    LoadPack(kPlainPack);
    const Bytes texturesBefore = NodeData(kDxt1Frame);
    ImportNewSound(kPlainPack);
    ASSERT_TRUE(Save(kPlainPack, kSoundFrame, 0).saved);

    const std::vector<Bytes> after = Entries();
    // Here entry 1 is the one not compared.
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
