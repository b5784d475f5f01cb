#include <gtest/gtest.h>

#include "engine/alloc_or_warn.h"
#include "engine/rebuild_journal.h"
#include "tests/engine/rebuild_fixture.h"

namespace {

using namespace engine;
using namespace rebuildtest;
using fixtures::Bytes;
using testsupport::ReadFileBytes;

// How a rebuild is reached: by a save in either mode, or by the load that finds an append cut
// short and does it again.
enum class Road { FullRewrite, Append, LoadRecovery };

struct OutOfMemoryCase {
    const char* name;
    Road road;
    std::size_t firstEntryRead;  // the entry read from the data file first, whose buffer fails
};

struct RebuildOutOfMemory : RebuildFixture {
    ~RebuildOutOfMemory() override { SetAllocationLimitForTests(std::nullopt); }

    // The append mark standing while entry 6 behind base has no temporary pack: the load must
    // save it before it does the append again.
    void LeaveAppendMark() {
        const std::string folderText = platform::Utf8FromPath(folder);
        testsupport::WriteFileBytes(AppendMarkFor(archive.indexPath), Bytes(folderText.begin(), folderText.end()));
    }

    // Runs the road with every buffer refused; true when it did its work.
    bool RunOutOfMemory(Road road) {
        SetAllocationLimitForTests(0);
        const bool done = road == Road::LoadRecovery
                              ? testsupport::Shown(index.Load(IndexPath())).done
                              : Rebuild(road == Road::Append ? RebuildMode::Append : RebuildMode::FullRewrite) ==
                                    RebuildResult::Rebuilt;
        SetAllocationLimitForTests(std::nullopt);
        return done;
    }

    // The box the road's caller shows for its own failure.
    std::string StoppedText(Road road) const {
        return road == Road::LoadRecovery
                   ? "上次重建数据文件时中断，未能完成，数据文件与索引不一致，未打开：\r\n" + IndexPath()
                   : "重建数据文件失败，修改仍保存在临时数据包中，可以再次保存：\r\n" + index.GetBinPath();
    }
};

TEST_F(RebuildOutOfMemory, AnEntryWithoutABufferStopsTheRebuildBeforeAnythingIsLost) {
    const OutOfMemoryCase cases[] = {
        {"full rewrite", Road::FullRewrite, 0},
        {"append", Road::Append, 6},
        {"append done again by the load", Road::LoadRecovery, 6},
    };
    for (const OutOfMemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareAppendedOnce();
        if (c.road == Road::LoadRecovery) LeaveAppendMark();
        const Bytes indexBefore = ReadFileBytes(archive.indexPath);
        const Bytes dataBefore = ReadFileBytes(archive.dataPath);
        const std::size_t refusedSize = expected.at(c.firstEntryRead).size();
        sink.shown.clear();

        EXPECT_FALSE(RunOutOfMemory(c.road));
        // The allocation box first, then the box of the operation it stopped.
        ASSERT_EQ(sink.shown.size(), 2u);
        EXPECT_EQ(sink.shown[0].text, AllocFailureText(refusedSize));
        EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Plain);
        EXPECT_EQ(sink.shown[1].text, StoppedText(c.road));
        EXPECT_EQ(sink.shown[1].form, platform::MessageForm::Application);
        EXPECT_EQ(sink.shown[1].icon, platform::MessageIcon::Warning);

        EXPECT_EQ(ReadFileBytes(archive.indexPath), indexBefore);
        EXPECT_EQ(ReadFileBytes(archive.dataPath), dataBefore);
        EXPECT_EQ(ReadFileBytes(TempPackPath(folder, 2)), PackBytes(2, 2));
        EXPECT_EQ(ReadFileBytes(TempPackPath(folder, 9)), PackBytes(9, 2));
        EXPECT_FALSE(std::filesystem::exists(TempPackPath(folder, 6)));
        EXPECT_EQ(AppendUnfinished(IndexPath()), c.road == Road::LoadRecovery);
        for (const char* leftover : {"LINKDATA.BIN.new", "LINKDATA.IDX.commit", "LINKDATA.IDX.new~"})
            EXPECT_FALSE(std::filesystem::exists(game / leftover)) << leftover;

        // With memory to spare the same work succeeds and every entry is as expected.
        sink.shown.clear();
        if (c.road == Road::LoadRecovery) {
            EXPECT_TRUE(testsupport::Shown(index.Load(IndexPath())));
            EXPECT_FALSE(AppendUnfinished(IndexPath()));
        } else {
            ASSERT_EQ(Rebuild(c.road == Road::Append ? RebuildMode::Append : RebuildMode::FullRewrite),
                      RebuildResult::Rebuilt);
        }
        EXPECT_TRUE(sink.shown.empty());
        EXPECT_EQ(Entries(), expected);
        EXPECT_EQ(index.PackCount(), 10u);
    }
}

}  // namespace
