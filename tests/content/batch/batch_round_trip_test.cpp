// Every kind exported from a range of packs and the folder imported again unchanged: every pack
// holds what it held before, in both byte orders.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/batch/batch_exports.h"
#include "tests/content/batch/batch_test_support.h"

namespace batchtest {
namespace {

using content::BatchKind;

// Short name for the raw texture builder, only to keep the pack list below readable.
Bytes Raw(bool bigEndian, std::uint32_t seed) { return RawTexture(bigEndian, seed); }

// A game whose items all survive a round trip as the import rules store them: raw textures,
// sounds whose value word is not -1 (so the flag word is 0), models; and one pack of no format.
std::vector<Bytes> LosslessPacks(bool bigEndian, const Bytes& ogg) {
    // The same layout as the shared game's packs, but pack 3's sound has value 0 instead of -1 and
    // the mixed pack's sound has flag 0.
    return {
        fixtures::BuildG1t({Raw(bigEndian, 11), Raw(bigEndian, 12)}, bigEndian),
        fixtures::BuildLink(
            {fixtures::BuildG1t({Raw(bigEndian, 13)}, bigEndian),
             fixtures::BuildG1l(SoundStream(ogg, 7, 0), bigEndian), fixtures::BuildG1m(64, 3, bigEndian)},
            fixtures::LinkTablePlace::At32, bigEndian),
        fixtures::BuildG1l(SoundStream(ogg, 0, 0), bigEndian),
        fixtures::BuildG1m(80, 4, bigEndian),
        fixtures::PatternBytes(100, 5),
    };
}

class BatchRoundTrip : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // The member game is built before SetUp runs, with the same byte order; its archive is
        // written again here from the lossless packs.
        plain = LosslessPacks(GetParam(), game.ogg);
        fixtures::ArchiveSpec spec;
        spec.bigEndian = GetParam();
        for (const Bytes& bytes : plain) spec.entries.push_back({bytes, {}, {}, {}, 0});
        // Pack 1 is stored as zp1 and pack 3 as chunked zlib, at the shared game's chunk sizes, so
        // both compressed forms are round-tripped; the others stay stored as they are.
        spec.entries[0].stored =
            fixtures::BuildZp1({fixtures::CompressedChunks(plain[0], 0x40000), GetParam(), {}, {}});
        spec.entries[0].decodedSize = plain[0].size();
        spec.entries[2].stored =
            fixtures::BuildChunkedZlib({fixtures::CompressedChunks(plain[2], 0x100000), GetParam(), {}, {}});
        spec.entries[2].decodedSize = plain[2].size();
        game.built = fixtures::WriteArchive(spec, game.gameFolder.Path());
        ASSERT_TRUE(game.archiveIndex.Load(game.file.dataFilePath));
        // The open file must name as many packs as the new archive holds, 5.
        game.file.packCount = static_cast<std::uint32_t>(plain.size());
    }

    void Export(BatchKind kind) {
        game.request.nRangeFirst = 1;
        // Always the whole range of packs, so every item of the kind is written.
        game.request.nRangeLast = static_cast<std::uint32_t>(plain.size());
        game.Run(kind, false);
    }

    std::vector<std::string> ModFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(game.mods.Path()))
            names.push_back(entry.path().filename().string());
        // Sorted so that the comparison does not depend on the order the directory is listed in.
        std::sort(names.begin(), names.end());
        return names;
    }

    BatchGame game{GetParam()};
    std::vector<Bytes> plain;
};

TEST_P(BatchRoundTrip, EveryKindExportedAndImportedUnchangedGivesBackEveryPack) {
    for (const BatchKind kind :
         {BatchKind::Pictures, BatchKind::Sounds, BatchKind::Models, BatchKind::DataBlocks})
        Export(kind);
    // The streamed text is evaluated only when the assertion fails, so front() is never reached on
    // an empty list.
    ASSERT_TRUE(game.sink.shown.empty()) << game.sink.shown.front().text;
    // Pack 1 gives two pictures; the LINK gives one picture, sound and model; every pack, even
    // pack 5 of no format, gives a data block.
    EXPECT_EQ(ModFiles(),
              (std::vector<std::string>{"00000001.data", "00000001_00001.bmp", "00000001_00002.bmp",
                                        "00000002.data", "00000002_00001.bmp", "00000002_00001.g1m",
                                        "00000002_00001.ogg", "00000003.data", "00000003_00001.ogg",
                                        "00000004.data", "00000004_00001.g1m", "00000005.data"}));

    // Each kind is imported in turn from the same folder, and every pack is checked after each
    // kind, not only at the end.
    for (const BatchKind kind :
         {BatchKind::Pictures, BatchKind::Sounds, BatchKind::Models, BatchKind::DataBlocks}) {
        game.sink.shown.clear();
        game.Run(kind, true);
        // The import ends by asking for the data file to be opened again, so the shown pack is
        // loaded as that reopen would load it.
        game.LoadLikeView(1);  // the reopen the import posts
        // One box, its result line alone: nothing refused, so no list.
        ASSERT_EQ(game.sink.shown.size(), 1u);
        // rfind at position 0 checks that the box's text begins with the result line.
        EXPECT_EQ(game.sink.shown[0].text.rfind("导入结果：", 0), 0u) << game.sink.shown[0].text;
        EXPECT_NE(game.sink.shown[0].text.find("拒绝 0 个"), std::string::npos) << game.sink.shown[0].text;
        EXPECT_EQ(game.sink.shown[0].text.find('\n'), std::string::npos) << game.sink.shown[0].text;
        for (std::uint32_t pack = 1; pack <= plain.size(); ++pack)
            EXPECT_EQ(game.DecodedEntry(pack), plain[pack - 1])
                << "pack " << pack << " after kind " << static_cast<int>(kind);
    }
}

// Names each instance by its byte order instead of by index.
INSTANTIATE_TEST_SUITE_P(ByteOrders, BatchRoundTrip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BigEndian" : "LittleEndian";
                         });

}  // namespace
}  // namespace batchtest
