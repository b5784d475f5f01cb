// The files of a batch export, item by item: the BMP's header and pixels, the Ogg payload, the
// model's bytes, the decoded data block, and a file that cannot be written. No item shows a box:
// each failure comes back with the text of its reason, for the batch's list.
#include "content/batch/batch_export_items.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/path_text.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/game_folder_builder.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/texture_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using content::ItemExport;
using fixtures::Bytes;

// What a result says, outcome and reason, for one comparison.
std::string Described(const content::ItemExportResult& result) {
    // Indexed by the outcome's integer value, so the order must follow the enumerators of
    // ItemExport. A new outcome needs a name added here, or the lookup runs past the array.
    static const char* const kOutcomes[] = {"written", "skipped", "failed", "unwritable"};
    std::string text = kOutcomes[static_cast<int>(result.outcome)];
    // The reason follows after a space and the detail after a bar. A failed read, for example,
    // gives its name, a space, the reason, a bar and the data file's path, while a skipped sound
    // with neither is just "skipped".
    if (!result.reason.empty()) text += " " + std::string(result.reason);
    if (!result.detail.empty()) text += "|" + result.detail;
    return text;
}

// Wraps bytes as a pack node of the given kind, with its size set to the byte count narrowed to 32
// bits, so each export sees a node whose stated size matches its data.
engine::PackNode Node(engine::PackNodeKind kind, const Bytes& bytes) {
    engine::PackNode node;
    node.kind = kind;
    node.data = bytes;
    node.size = static_cast<std::uint32_t>(bytes.size());
    return node;
}

// Little-endian read. The top byte is cast before its shift because a promoted int shifted by 24
// would overflow for bytes of 0x80 and up.
std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The header the format prescribes for a W x H picture, written out field by field.
Bytes ExpectedHeader(std::uint32_t width, std::uint32_t height) {
    // Field by field: signature, file size, reserved word, pixel offset 54, info header size 40,
    // width and height. For 256 x 128 the file size is 256*128*4 + 54 = 131126.
    Bytes header = {'B', 'M'};
    fixtures::AppendU32(header, width * height * 4 + 54);
    fixtures::AppendU32(header, 0);
    fixtures::AppendU32(header, 54);
    fixtures::AppendU32(header, 40);
    fixtures::AppendU32(header, width);
    // A negative height marks rows stored top row first; a height of 128 is written as 0xFFFFFF80.
    fixtures::AppendU32(header, static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)));
    // Planes 1 and 32 bits per pixel, each a little-endian 16-bit field.
    header.push_back(1);
    header.push_back(0);
    header.push_back(32);
    header.push_back(0);
    fixtures::AppendU32(header, 0);
    fixtures::AppendU32(header, width * height * 4);
    fixtures::PadTo(header, 54);
    return header;
}

// Each test gets its own scratch folder and a sink that records any message box, so a test can
// check that no item shows one.
class BatchExportItems : public ::testing::Test {
  protected:
    testsupport::ScratchFolder scratch;
    testsupport::RecordingMessageSink sink;
};

TEST_F(BatchExportItems, PictureIsATopDownBmpOfTheDecodedTexture) {
    struct Case {
        const char* name;
        Bytes node;
        std::uint32_t width, height;
        Bytes pixels;  // what the picture holds, top row first
    };
    // Log2Size(8, 7) gives 2^8 x 2^7 = 256 x 128. The default format takes 4 bytes a pixel, so
    // these 131072 raw bytes must come out unchanged as the BMP pixels.
    const Bytes raw = fixtures::PatternBytes(256 * 128 * 4, 7);
    Bytes redBlocks;
    // Log2Size(4, 3) is 16 x 8 = 128 pixels, which the eight one-colour blocks cover at 16 pixels
    // each.
    for (int i = 0; i < 8; ++i)
        fixtures::AppendBytes(redBlocks, fixtures::UniformColourBlock(0xF800, 0x0000, 0));
    Bytes redPixels;
    // The decoded picture: 128 pixels, each of bytes 00 00 FF FF in the BMP's byte order.
    for (int i = 0; i < 16 * 8; ++i) fixtures::AppendBytes(redPixels, {0x00, 0x00, 0xFF, 0xFF});
    const Case cases[] = {
        {"raw 256x128", fixtures::BuildTextureNode(fixtures::TextureNodeSpec().Log2Size(8, 7).Data(raw)), 256,
         128, raw},
        {"opaque blocks 16x8",
         fixtures::BuildTextureNode(fixtures::TextureNodeSpec().Format(0x06).Log2Size(4, 3).Data(redBlocks)),
         16, 8, redPixels},
    };
    for (const Case& c : cases) {
        const auto file = scratch / (std::string(c.name) + ".bmp");
        ASSERT_EQ(content::ExportPictureItem(Node(engine::PackNodeKind::Texture, c.node),
                                             engine::ByteOrder::Little, file)
                      .outcome,
                  ItemExport::Written)
            << c.name;
        const Bytes written = testsupport::ReadFileBytes(file);
        // The size is checked first so that the slices at byte 54 stay inside the file.
        ASSERT_EQ(written.size(), c.width * c.height * 4 + 54) << c.name;
        EXPECT_EQ(Bytes(written.begin(), written.begin() + 54), ExpectedHeader(c.width, c.height)) << c.name;
        EXPECT_EQ(Bytes(written.begin() + 54, written.end()), c.pixels) << c.name;
    }
    // 131126 is 256*128*4 + 54, checked as a plain number apart from ExpectedHeader.
    EXPECT_EQ(testsupport::ReadFileBytes(scratch / "raw 256x128.bmp").size(), 131126u);
    // Byte 22 is the height field: 2 signature bytes, then four 4-byte fields, then the width.
    // Read as signed, it must be -128.
    EXPECT_EQ(static_cast<std::int32_t>(U32At(testsupport::ReadFileBytes(scratch / "raw 256x128.bmp"), 22)),
              -128);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(BatchExportItems, SoundAmongTheFramesIsSkippedAndOtherKindsAreRefused) {
    // A sound node handed to the picture export is skipped with no reason and no detail.
    const Bytes stream = fixtures::SampleSoundStream(fixtures::EncodeOggVorbis({}));
    EXPECT_EQ(Described(content::ExportPictureItem(Node(engine::PackNodeKind::Sound, stream),
                                                   engine::ByteOrder::Little, scratch / "s.bmp")),
              "skipped");

    // A raw node is no picture, so it fails with the reason text and no detail.
    EXPECT_EQ(Described(content::ExportPictureItem(Node(engine::PackNodeKind::Raw, Bytes(64, 1)),
                                                   engine::ByteOrder::Little, scratch / "r.bmp")),
              "failed 未知的图片数据!");
    // A texture whose header names more pixels than the node holds.
    const Bytes shortTexture =
        fixtures::BuildTextureNode(fixtures::TextureNodeSpec().Log2Size(6, 6).Data(Bytes(64)));
    // Log2Size(6, 6) names 64 x 64 pixels, which is 16384 bytes at 4 a pixel, but the node holds
    // only 64.
    EXPECT_EQ(Described(content::ExportPictureItem(Node(engine::PackNodeKind::Texture, shortTexture),
                                                   engine::ByteOrder::Little, scratch / "t.bmp")),
              "failed 未知的图片数据!");
    EXPECT_TRUE(sink.shown.empty());
    // None of the three refusals leaves a file behind.
    for (const char* name : {"s.bmp", "r.bmp", "t.bmp"})
        EXPECT_FALSE(std::filesystem::exists(scratch / name));
}

TEST_F(BatchExportItems, SoundIsItsOggPayloadAndADamagedStreamWritesNothing) {
    const Bytes ogg = fixtures::EncodeOggVorbis({});
    Bytes stream = fixtures::SampleSoundStream(ogg);
    EXPECT_EQ(
        Described(content::ExportSoundItem(Node(engine::PackNodeKind::Sound, stream), scratch / "a.ogg")),
        "written");
    // The written file is exactly the Ogg bytes that SampleSoundStream wrapped, with none of the
    // wrapper around them.
    EXPECT_EQ(testsupport::ReadFileBytes(scratch / "a.ogg"), ogg);

    // Raising the word at offset 4 to the Ogg size plus one is enough for the export to call the
    // stream damaged and write nothing.
    fixtures::SetU32(stream, 4, static_cast<std::uint32_t>(ogg.size() + 1));
    EXPECT_EQ(
        Described(content::ExportSoundItem(Node(engine::PackNodeKind::Sound, stream), scratch / "b.ogg")),
        "failed 声音数据已损坏！");
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(scratch / "b.ogg"));
}

TEST_F(BatchExportItems, ModelAndDataBlockAreTheirBytes) {
    const Bytes model = fixtures::BuildG1m(300, 5);
    EXPECT_EQ(
        content::ExportModelItem(Node(engine::PackNodeKind::G1mModel, model), scratch / "m.g1m").outcome,
        ItemExport::Written);
    EXPECT_EQ(testsupport::ReadFileBytes(scratch / "m.g1m"), model);

    // Two stored entries behind some leading bytes: one zp1, one as it stands.
    const Bytes plain = fixtures::CompressibleBytes(70000, 3);
    fixtures::ChunkedContainerSpec spec;
    spec.chunks = fixtures::CompressedChunks(plain, 0x8000);
    const Bytes packed = fixtures::BuildZp1(spec);
    const Bytes loose = fixtures::PatternBytes(500, 9);
    // Sixteen 0xEE bytes in front make each entry's offset nonzero. The zp1 entry starts at 16,
    // and the loose one at 16 plus the zp1 entry's size.
    Bytes data(16, 0xEE);
    fixtures::AppendBytes(data, packed);
    fixtures::AppendBytes(data, loose);
    testsupport::WriteFileBytes(scratch / "LINKDATA.BIN", data);

    // The arguments are the data file, entry offset, stored size, byte order and output. The zp1
    // entry comes out decoded to the 70000 plain bytes.
    EXPECT_EQ(
        content::ExportDataBlock(scratch / "LINKDATA.BIN", 16, static_cast<std::uint32_t>(packed.size()),
                                 engine::ByteOrder::Little, scratch / "1.data")
            .outcome,
        ItemExport::Written);
    EXPECT_EQ(testsupport::ReadFileBytes(scratch / "1.data"), plain);
    // The entry that is not a zp1 container is written as it stands.
    EXPECT_EQ(content::ExportDataBlock(scratch / "LINKDATA.BIN", 16 + packed.size(), 500,
                                       engine::ByteOrder::Little, scratch / "2.data")
                  .outcome,
              ItemExport::Written);
    EXPECT_EQ(testsupport::ReadFileBytes(scratch / "2.data"), loose);
    EXPECT_TRUE(sink.shown.empty());

    // An entry that runs past the end of the data file, and a data file that is not there.
    EXPECT_EQ(Described(content::ExportDataBlock(scratch / "LINKDATA.BIN", data.size() - 10, 500,
                                                 engine::ByteOrder::Little, scratch / "3.data")),
              "failed 文件读取失败！\n |" + platform::Utf8FromPath(scratch / "LINKDATA.BIN"));
    // A missing data file fails the same way, with its path as the detail.
    EXPECT_EQ(Described(content::ExportDataBlock(scratch / "gone.BIN", 0, 5, engine::ByteOrder::Little,
                                                 scratch / "4.data")),
              "failed 文件读取失败！\n |" + platform::Utf8FromPath(scratch / "gone.BIN"));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(scratch / "4.data"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "3.data"));
}

TEST_F(BatchExportItems, AFileThatCannotBeWrittenIsUnwritableWithTheExportFailure) {
    // The folder is never created, so every write into it fails while each export's input is still
    // readable.
    const auto folder = scratch / "missing";
    const Bytes texture = fixtures::BuildTextureNode(fixtures::TextureNodeSpec().Data(Bytes(64, 3)));
    const Bytes stream = fixtures::SampleSoundStream(fixtures::EncodeOggVorbis({}));
    // The file holds 32 bytes, so the block read at offset 0 with size 32 succeeds and only the
    // write can fail.
    testsupport::WriteFileBytes(scratch / "entry.bin", Bytes(32, 1));
    struct Case {
        const char* name;
        std::function<content::ItemExportResult(const std::filesystem::path&)> run;
    };
    const Case cases[] = {
        {"p.bmp",
         [&](const auto& f) {
             return content::ExportPictureItem(Node(engine::PackNodeKind::Texture, texture),
                                               engine::ByteOrder::Little, f);
         }},
        {"s.ogg",
         [&](const auto& f) {
             return content::ExportSoundItem(Node(engine::PackNodeKind::Sound, stream), f);
         }},
        {"m.g1m",
         [&](const auto& f) {
             return content::ExportModelItem(Node(engine::PackNodeKind::G1mModel, Bytes(40, 2)), f);
         }},
        {"d.data",
         [&](const auto& f) {
             return content::ExportDataBlock(scratch / "entry.bin", 0, 32, engine::ByteOrder::Little, f);
         }},
    };
    // Every exporter reports unwritable with the same reason and no detail, whatever its item
    // kind.
    for (const Case& c : cases)
        EXPECT_EQ(Described(c.run(folder / c.name)), "unwritable 导出失败！\n ") << c.name;
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
