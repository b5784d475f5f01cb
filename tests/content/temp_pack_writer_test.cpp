/*
 * Checks writing an edited pack tree into a temp-pack folder whose location comes from the data
 * file's name alone. Data files that share a name therefore share the folder, and a recorded owner
 * decides who may use it. Each test loads a sample pack and edits one frame, then writes through a
 * helper that shows the returned failures so the recording sink sees them. A write succeeds into
 * an unclaimed folder, or into one another file claimed but left without packs. It is refused with
 * one message, leaving the tree still modified, when another file's pack is present or the pack
 * number is 0.
 */
#include "content/temp_pack_writer.h"

#include <gtest/gtest.h>

#include "content/failure_boxes.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"
#include "tests/content/frame_test_support.h"
#include "tests/support/recording_message_sink.h"

namespace {

using content::TempPackWrite;

// The write, its failures shown the way the callers that decide show them.
TempPackWrite WriteShown(engine::CPackTree& pack, const std::string& dataFileName,
                         const std::string& dataFilePath, std::uint32_t packNumber) {
    // Failures come back with the result instead of being shown at once; showing them here lets
    // the sink see what a caller would show.
    const engine::Reported<TempPackWrite> write =
        content::WritePackToTempPack(pack, dataFileName, dataFilePath, packNumber);
    content::ShowFailures(write.failures);
    return write.result;
}

struct TempPackWriterTest : ::testing::Test {
    void SetUp() override {
        // Replacing the data of frame kRawFrame - 1 gives the tree an edit, so the root is
        // modified and the write has something to put out.
        frametest::LoadSamplePack(tree, packPath);
        ASSERT_TRUE(
            tree.ReplaceNodeData(tree.frames.at(frametest::kRawFrame - 1), fixtures::PatternBytes(40, 9)));
    }

    // Members initialize in declaration order, so the scratch folder must come before the paths
    // built from it.
    testsupport::ScratchProgramFolder program;
    testsupport::RecordingMessageSink sink;
    engine::CPackTree tree;
    std::filesystem::path packPath = program / "pack.bin";
    const std::string dataFilePath = platform::Utf8FromPath(program / "game" / "LINKDATA.IDX");
    // Only the file name feeds the folder, so a data file at any location reaches this same
    // folder.
    const std::filesystem::path folder = engine::TempPackFolder("LINKDATA.IDX");
};

TEST_F(TempPackWriterTest, WritesThePackIntoAFolderItClaimsForTheDataFile) {
    ASSERT_EQ(WriteShown(tree, "LINKDATA.IDX", dataFilePath, 3), TempPackWrite::Written);
    // Pack number 3 lands at index 2: numbers are one-based, while paths are zero-based.
    EXPECT_TRUE(std::filesystem::is_regular_file(engine::TempPackPath(folder, 2)));
    EXPECT_EQ(engine::OwnerOfTempPackFolder(folder, dataFilePath), engine::TempPackFolderOwner::DataFile);
    EXPECT_TRUE(sink.shown.empty());
}

struct RefusalCase {
    const char* name;
    const char* claimedFor;  // nullptr: the folder is not claimed beforehand; else it holds pack 1
    std::uint32_t packNumber;
};

TEST_F(TempPackWriterTest, AFolderLeftByAnotherDataFileWithoutPacksIsTakenOver) {
    // Claimed for another path, yet holding no pack file.
    ASSERT_TRUE(engine::ClaimTempPackFolder(folder, "/elsewhere/LINKDATA.IDX"));
    ASSERT_EQ(WriteShown(tree, "LINKDATA.IDX", dataFilePath, 3), TempPackWrite::Written);
    EXPECT_TRUE(std::filesystem::is_regular_file(engine::TempPackPath(folder, 2)));
    EXPECT_EQ(engine::OwnerOfTempPackFolder(folder, dataFilePath), engine::TempPackFolderOwner::DataFile);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(TempPackWriterTest, AForeignFolderOrNoPackNumberIsRefusedWithOneMessageAndTheEditsKept) {
    for (const RefusalCase& c : {RefusalCase{"another data file's folder", "/elsewhere/LINKDATA.IDX", 3},
                                 RefusalCase{"no pack number", nullptr, 0}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the sink and folder are reset before each.
        sink.shown.clear();
        std::filesystem::remove_all(folder);
        if (c.claimedFor) {
            ASSERT_TRUE(engine::ClaimTempPackFolder(folder, c.claimedFor));
            // Pack 1, stored at index 0, is what makes the other file's claim hold edits.
            testsupport::WriteFileBytes(engine::TempPackPath(folder, 0), fixtures::PatternBytes(10, 1));
        }

        EXPECT_EQ(WriteShown(tree, "LINKDATA.IDX", dataFilePath, c.packNumber), TempPackWrite::FolderRefused);
        ASSERT_EQ(sink.shown.size(), 1u);
        // Another file's edits are named, with the way on; any other refusal names the folder.
        EXPECT_EQ(sink.shown[0].text,
                  c.claimedFor ? "临时数据包文件夹保存着另一个数据文件的修改，未使用：\r\n" + std::string(c.claimedFor) +
                                     "\r\n请先打开该数据文件，保存或撤销这些修改。"
                               : "数据包的修改未能写入临时文件，修改仍保留在当前数据包中。\n" +
                                     platform::Utf8FromPath(folder));
        // A refusal writes no pack and leaves the edit in the tree.
        EXPECT_FALSE(std::filesystem::exists(engine::TempPackPath(folder, 2)));
        EXPECT_TRUE(tree.root.modified);
        if (c.claimedFor) {
            EXPECT_EQ(engine::OwnerOfTempPackFolder(folder, dataFilePath),
                      engine::TempPackFolderOwner::OtherFile);
        }
    }
}

}  // namespace
