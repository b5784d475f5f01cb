// One batch item at a time: memory that runs out while an item's file goes into its node is told
// in its own box first, and the item is refused or skipped as it was, its node left as it was.
#include "content/batch/batch_item_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "content/frames/frame_messages.h"
#include "content/pictures/picture_files.h"
#include "engine/alloc_or_warn.h"
#include "platform/path_text.h"
#include "tests/content/frame_test_support.h"
#include "tests/support/recording_message_sink.h"

namespace {

using content::ItemImport;
using content::ItemImportResult;
using fixtures::Bytes;
using namespace frametest;

// The pack that every item file in these cases is named for; it is also passed to BatchFolderFiles
// as the pack count, so pack 1 lies within range.
constexpr std::uint32_t kPack = 1;

struct BatchItemRulesTest : ::testing::Test {
    void SetUp() override {
        // LoadSamplePack reports its problems as non-fatal failures, so HasFailure stops the test
        // here instead of letting the cases run on a half-loaded tree.
        LoadSamplePack(tree, program / "pack.bin");
        ASSERT_FALSE(HasFailure());
    }

    // Copies only the first node.size bytes of the node's data, so the before and after comparison
    // ignores any bytes past the node's size.
    Bytes NodeData(const engine::PackLocator& locator) {
        const engine::PackNode& node = *tree.Resolve(locator);
        return Bytes(node.data.begin(), node.data.begin() + node.size);
    }
    // Writes the numbered file of item `item` and gives the batch's view of the folder.
    content::BatchFolderFiles ModFolderWith(std::uint32_t item, const char* extension, const Bytes& bytes) {
        // Precision on an unsigned conversion pads with zeros: item 3 with ".png" gives
        // "00000001_00003.png", well inside the 32 bytes.
        char name[32];
        std::snprintf(name, sizeof name, "%.8u_%.5u%s", kPack, item, extension);
        testsupport::WriteFileBytes(mods / name, bytes);
        // The folder view is built after the file is written, with kPack as the number of packs.
        return content::BatchFolderFiles(platform::Utf8FromPath(mods.Path()), kPack);
    }

    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder mods;
    testsupport::RecordingMessageSink sink;
    engine::CPackTree tree;
};

TEST_F(BatchItemRulesTest, MemoryThatRunsOutIsToldFirstAndTheItemIsRefusedOrSkippedAsBefore) {
    const Bytes pixels = fixtures::PatternBgra(kSide, kSide, 5);
    const Bytes png = content::EncodeBgraImage(pixels, kSide, kSide, "png").result.value();
    const Bytes ogg = fixtures::PatternBytes(300, 6);
    const Bytes model = fixtures::BuildG1m(80, 7);
    struct Case {
        const char* name;
        engine::PackLocator locator;
        std::uint64_t limit;
        std::uint64_t asked;
        std::function<ItemImportResult()> import;
        ItemImport outcome;
        std::string_view reason;
    };
    const std::vector<Case> cases = {
        // The picture's own pixels are still had; its raw texture behind the 8-byte header is not.
        {"a picture into a raw texture", tree.frames.at(kRawFrame - 1), pixels.size(), 8 + pixels.size(),
         [&] {
             const auto folder = ModFolderWith(kRawFrame, ".png", png);
             return content::ImportBatchPicture(tree, tree.frames.at(kRawFrame - 1), folder, kPack, kRawFrame,
                                                /*importRaw=*/false);
         },
         ItemImport::Refused, content::kPictureNotConvertedText},
        {"an Ogg file into a sound", tree.frames.at(kSoundFrame - 1), ogg.size() + 31, ogg.size() + 32,
         [&] {
             const auto folder = ModFolderWith(kSoundFrame, ".ogg", ogg);
             return content::ImportBatchSound(tree, tree.frames.at(kSoundFrame - 1), folder, kPack,
                                              kSoundFrame);
         },
         ItemImport::Refused, content::kFileUnreadableText},
        {"a model file into a model", tree.models.at(0), model.size() - 1, model.size(),
         [&] {
             const auto folder = ModFolderWith(1, ".g1m", model);
             return content::ImportBatchModel(tree, tree.models.at(0), folder, kPack, 1);
         },
         ItemImport::Skipped, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must show exactly one box of its own, so earlier cases' boxes are dropped.
        sink.shown.clear();
        const Bytes before = NodeData(c.locator);
        // The limit covers only the import; it is lifted before NodeData and the next case
        // allocate.
        engine::SetAllocationLimitForTests(c.limit);
        const ItemImportResult result = c.import();
        engine::SetAllocationLimitForTests(std::nullopt);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.reason, c.reason);
        // A failed item leaves its node's bytes as they were and does not mark the tree as
        // modified.
        EXPECT_EQ(NodeData(c.locator), before);
        EXPECT_FALSE(tree.root.modified);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, engine::AllocFailureText(c.asked));
        EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Plain);
    }
}

}  // namespace
