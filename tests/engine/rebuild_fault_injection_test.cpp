/*
 * Runs a rebuild in each mode with file writes cut off after a write budget that grows in steps of
 * 11, until one rebuild completes within its budget. Every failed run must return Failed and leave
 * the index as it was. In the full rewrite the data file must also be unchanged. Both temporary
 * packs must still be on disk, and exactly one failure box must be shown. An immediate second
 * rebuild must then succeed.
 */
#include <gtest/gtest.h>

#include "tests/engine/rebuild_fixture.h"

namespace {

using namespace engine;
using namespace rebuildtest;
using fixtures::Bytes;
using testsupport::ReadFileBytes;

struct RebuildFaults : RebuildFixture, ::testing::WithParamInterface<RebuildMode> {};

TEST_P(RebuildFaults, AWriteFailingAtAnyPointLosesNothingAndTheNextRebuildMendsIt) {
    const RebuildMode mode = GetParam();
    int failures = 0;
    bool succeeded = false;
    // The loop stops at the first budget that lets the rebuild through, so every earlier budget
    // cuts it off at a different point.
    for (std::uint64_t budget = 0; !succeeded && budget < 20000; budget += 11) {
        SCOPED_TRACE(testing::Message() << "write budget " << budget);
        PrepareAppendedOnce();
        const Bytes indexBefore = ReadFileBytes(archive.indexPath);
        const Bytes dataBefore = ReadFileBytes(archive.dataPath);
        sink.shown.clear();
        platform::SetWriteBudgetForTests(budget);
        const RebuildResult result = Rebuild(mode);
        platform::SetWriteBudgetForTests(std::nullopt);
        if (result == RebuildResult::Rebuilt) {
            succeeded = true;
        } else {
            ++failures;
            ASSERT_EQ(result, RebuildResult::Failed);
            EXPECT_EQ(ReadFileBytes(archive.indexPath), indexBefore);
            // Only the full rewrite is held to an unchanged data file; for an append only the
            // index and the entries read after the next rebuild are checked.
            if (mode == RebuildMode::FullRewrite) {
                EXPECT_EQ(ReadFileBytes(archive.dataPath), dataBefore);
            }
            EXPECT_EQ(ReadFileBytes(TempPackPath(folder, 2)), PackBytes(2, 2));
            EXPECT_EQ(ReadFileBytes(TempPackPath(folder, 9)), PackBytes(9, 2));
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].text,
                      "重建数据文件失败，修改仍保存在临时数据包中，可以再次保存：\r\n" + index.GetBinPath());
            ASSERT_EQ(Rebuild(mode), RebuildResult::Rebuilt);
        }
        // Both paths reach this check, so every budget ends with the expected entries and ten
        // packs.
        EXPECT_EQ(Entries(), expected);
        EXPECT_EQ(index.PackCount(), 10u);
    }
    EXPECT_TRUE(succeeded);
    // More than 20 failed budgets shows the cut landed at many points before the first success.
    EXPECT_GT(failures, 20);
}

INSTANTIATE_TEST_SUITE_P(BothModes, RebuildFaults,
                         ::testing::Values(RebuildMode::Append, RebuildMode::FullRewrite),
                         [](const auto& info) {
                             return info.param == RebuildMode::Append ? "Append" : "FullRewrite";
                         });

}  // namespace
