/*
 * Lays out the files a cut-short full rewrite can leave beside LINKDATA.BIN and LINKDATA.IDX and
 * checks how they are recovered. Where the commit mark stands, the new files are put in place;
 * without it they are dropped. In every case the leftovers are removed. A second test blocks the
 * data file's rename with a folder and checks three things: the load refuses the archive, the old
 * index stays, and the commit mark stays.
 */
#include <gtest/gtest.h>

#include "engine/archive_index.h"
#include "engine/archive_rebuild.h"
#include "platform/path_text.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/fixture_bytes.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using fixtures::Bytes;
using fixtures::PatternBytes;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

struct LeftoverCase {
    const char* name;
    bool newData;
    bool newIndex;
    bool commitMark;
    bool installed;  // the new files replace the old ones
};

TEST(RebuildRecovery, FinishesACommittedRewriteAndDropsAnUncommittedOne) {
    const LeftoverCase cases[] = {
        {"cut short while writing", true, false, false, false},
        {"cut short before the mark", true, true, false, false},
        {"cut short after the mark", true, true, true, true},
        {"cut short after the data file's rename", false, true, true, true},
        {"cut short before the mark was removed", false, false, true, false},
    };
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder game;
        // Distinct patterns and sizes keep the old and new files apart in the checks.
        const Bytes oldData = PatternBytes(300, 1), oldIndex = PatternBytes(96, 2);
        const Bytes newData = PatternBytes(512, 3), newIndex = PatternBytes(96, 4);
        WriteFileBytes(game / "LINKDATA.BIN", oldData);
        WriteFileBytes(game / "LINKDATA.IDX", oldIndex);
        if (c.newData) WriteFileBytes(game / "LINKDATA.BIN.new", newData);
        if (c.newIndex) WriteFileBytes(game / "LINKDATA.IDX.new~", newIndex);
        // The empty commit mark decides whether a leftover rewrite is finished or thrown away.
        if (c.commitMark) WriteFileBytes(game / "LINKDATA.IDX.commit", {});
        // A rename that already happened left the new data file in place.
        if (c.commitMark && !c.newData) WriteFileBytes(game / "LINKDATA.BIN", newData);

        EXPECT_TRUE(engine::CompleteInterruptedRebuild(platform::Utf8FromPath(game / "LINKDATA.IDX")));
        // The data file counts as new either when the rewrite is installed, or when the mark
        // stands with the new data file already renamed into place.
        const bool dataReplaced = c.installed || (c.commitMark && !c.newData);
        EXPECT_EQ(ReadFileBytes(game / "LINKDATA.BIN"), dataReplaced ? newData : oldData);
        EXPECT_EQ(ReadFileBytes(game / "LINKDATA.IDX"), c.installed ? newIndex : oldIndex);
        for (const char* leftover : {"LINKDATA.BIN.new", "LINKDATA.IDX.new~", "LINKDATA.IDX.commit"})
            EXPECT_FALSE(std::filesystem::exists(game / leftover)) << leftover;
    }
}

// A committed rewrite whose data file cannot be renamed into place would pair the old data file
// with the new index, or the other way round: such an archive is not opened.
TEST(RebuildRecovery, AnIndexWhoseCutShortRebuildCannotBeFinishedIsNotOpened) {
    testsupport::ScratchFolder game;
    testsupport::RecordingMessageSink sink;
    const Bytes oldIndex = PatternBytes(96, 2);
    WriteFileBytes(game / "LINKDATA.IDX", oldIndex);
    WriteFileBytes(game / "LINKDATA.BIN.new", PatternBytes(512, 3));
    WriteFileBytes(game / "LINKDATA.IDX.new~", PatternBytes(96, 4));
    WriteFileBytes(game / "LINKDATA.IDX.commit", {});
    // A file written inside LINKDATA.BIN makes that path a folder, so the new data file cannot be
    // renamed onto it.
    WriteFileBytes(game / "LINKDATA.BIN" / "in the way", {});  // a folder where the data file goes

    engine::CArchiveIndex index;
    const std::string indexPath = platform::Utf8FromPath(game / "LINKDATA.IDX");
    EXPECT_FALSE(testsupport::Shown(index.Load(indexPath)));
    // A refused load leaves the index with no packs.
    EXPECT_EQ(index.PackCount(), 0u);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "上次重建数据文件时中断，未能完成，数据文件与索引不一致，未打开：\r\n" + indexPath);
    EXPECT_EQ(ReadFileBytes(game / "LINKDATA.IDX"), oldIndex);
    // The commit mark is kept rather than dropped along with the unfinished rewrite.
    EXPECT_TRUE(std::filesystem::exists(game / "LINKDATA.IDX.commit"));
}

}  // namespace
