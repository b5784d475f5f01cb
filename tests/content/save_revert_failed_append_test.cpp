// An append that fails on a write once it has begun to write into the data file: the temporary
// packs then hold the only copies of some entries. Whatever the user does next (revert, open,
// save), every entry reads as before or as edited, and the next save finishes the edits.
#include <gtest/gtest.h>

#include <functional>

#include "content/failure_boxes.h"
#include "content/frames/frame_messages.h"
#include "content/save_revert.h"
#include "engine/rebuild_journal.h"
#include "tests/engine/rebuild_fixture.h"

namespace {

using namespace rebuildtest;
using engine::RebuildMode;
using engine::RebuildResult;
using testsupport::ReadFileBytes;

constexpr std::size_t kPacks = 10;
constexpr std::uint32_t kAppendPackMode = 2;

struct FailedAppend : RebuildFixture, ::testing::WithParamInterface<bool> {
    // Appended to once before, so that the next append first saves entries behind its base; then
    // packs 3 and 10 edited again.
    void Prepare() {
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder);
        expected.clear();
        Build(PackArchive(kPacks, GetParam()));
        PutTempPack(2, PackBytes(2, 1));
        PutTempPack(6, PackBytes(6, 1));
        ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
        RemoveTempPacks();
        old = Entries();
        PutTempPack(2, PackBytes(2, 2));
        PutTempPack(9, PackBytes(9, 2));
        dataBefore = ReadFileBytes(archive.dataPath);
        sink.shown.clear();
    }

    content::OpenDataFile File() const { return {"LINKDATA.IDX", IndexPath(), false, kPacks}; }

    // The save's commit, its failure shown as the save shows it; true when it was done.
    bool Commit() {
        const engine::Outcome committed = content::CommitTempPacks(index, folder, File(), kAppendPackMode);
        content::ShowFailures(committed.failures);
        return committed.done;
    }

    // The save's commit with a write failing after `budget` bytes; true when it failed.
    bool CommitFails(std::uint64_t budget) {
        platform::SetWriteBudgetForTests(budget);
        const bool committed = Commit();
        platform::SetWriteBudgetForTests(std::nullopt);
        return !committed;
    }

    // Opened the way the workbench opens it, each entry holds its old bytes or its edit.
    void ExpectNothingLost() {
        ASSERT_TRUE(index.Load(IndexPath()));
        const std::vector<Bytes> entries = Entries();
        ASSERT_EQ(entries.size(), kPacks);
        for (std::size_t i = 0; i < kPacks; ++i)
            EXPECT_TRUE(entries[i] == old[i] || entries[i] == expected[i]) << "pack " << i + 1;
    }

    // `afterFailure` for every budget at which the commit fails, on a fresh archive each time,
    // until the commit succeeds. The failure either left the data file as it was and no mark,
    // or left the mark; it left the data file changed at least a few times.
    void ForEachFailedCommit(const std::function<void(bool unfinished)>& afterFailure) {
        int dataChanged = 0;
        for (std::uint64_t budget = 0;; budget += 7) {
            SCOPED_TRACE(testing::Message() << "write budget " << budget);
            Prepare();
            if (HasFatalFailure() || !CommitFails(budget)) break;
            const bool changed = ReadFileBytes(archive.dataPath) != dataBefore;
            const bool unfinished = engine::AppendUnfinished(IndexPath());
            EXPECT_TRUE(unfinished || !changed);
            dataChanged += changed ? 1 : 0;
            sink.shown.clear();
            afterFailure(unfinished);
            if (HasFailure()) return;
        }
        EXPECT_GT(dataChanged, 5);
    }

    std::vector<Bytes> old;
    Bytes dataBefore;
};

TEST_P(FailedAppend, RevertAfterTheDataFileWasWrittenLosesNoEntryAndTheNextSaveFinishes) {
    ForEachFailedCommit([&](bool unfinished) {
        const content::RevertResult reverted = content::RevertEdits(File(), {});
        if (unfinished) {
            // The temporary packs are the only copies of what was written over: none goes.
            EXPECT_EQ(reverted, content::RevertResult::Failed);
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].text, std::string(content::kRevertAfterUnfinishedSaveText) + IndexPath());
            EXPECT_EQ(ReadFileBytes(engine::TempPackPath(folder, 2)), PackBytes(2, 2));
            EXPECT_EQ(ReadFileBytes(engine::TempPackPath(folder, 9)), PackBytes(9, 2));
        } else {
            EXPECT_EQ(reverted, content::RevertResult::Reverted);
            EXPECT_EQ(Entries(), old);
        }
        ExpectNothingLost();
        // The load finished the append: a revert now deletes only what the data file holds.
        EXPECT_FALSE(engine::AppendUnfinished(IndexPath()));
        EXPECT_EQ(content::RevertEdits(File(), {}), content::RevertResult::Reverted);
        ExpectNothingLost();
    });
}

TEST_P(FailedAppend, TheNextSaveFinishesAnAppendThatFailedInTheDataFile) {
    ForEachFailedCommit([&](bool unfinished) {
        if (!unfinished) return;
        // A second failure, in the data file again as the save redoes the append, keeps the mark
        // and the edits too.
        const std::uint64_t markSize = ReadFileBytes(engine::AppendMarkFor(archive.indexPath)).size();
        EXPECT_TRUE(CommitFails(markSize + 1));
        EXPECT_TRUE(engine::AppendUnfinished(IndexPath()));
        sink.shown.clear();
        ASSERT_TRUE(Commit());
        EXPECT_TRUE(sink.shown.empty());
        EXPECT_FALSE(engine::AppendUnfinished(IndexPath()));
        EXPECT_EQ(Entries(), expected);
        EXPECT_EQ(index.PackCount(), kPacks);
    });
}

INSTANTIATE_TEST_SUITE_P(BothByteOrders, FailedAppend, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

}  // namespace
