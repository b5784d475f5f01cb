/*
 * Runs the rebuild in a child process, interrupts it partway, and then checks two things: a
 * rebuild in the test process must complete the archive with the expected entries, and no leftover
 * files may remain. The first suite times one whole child run and then stops later runs at
 * sixteenths of that time. The second suite has the child end before its nth file step, counting
 * up until a run finishes. It also checks that the archive opened in between shows one generation
 * of every pack.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/file_steps.h"
#include "tests/engine/rebuild_fixture.h"
#include "tests/engine/shown_failure.h"
#include "tests/support/child_process.h"

namespace {

using namespace engine;
using namespace rebuildtest;
using fixtures::Bytes;

// Each pack is roughly 200000 bytes, growing by 1000 per index and 333 per edition, so a child run
// lasts long enough for a timed stop to land midway.
Bytes LargePack(std::size_t i, std::uint32_t edition) {
    return fixtures::PatternBytes(200000 + 1000 * i + 333 * edition,
                                  static_cast<std::uint32_t>(1000 * edition + i));
}

struct RebuildKilled : RebuildFixture, ::testing::WithParamInterface<RebuildMode> {
    // Builds 24 large packs and appends once with packs 3, 8 and 15 edited, so the archive has
    // already grown. It then edits packs 1, 3, 12 and 23 in temporary packs for the child to save.
    void Prepare() {
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder);
        expected.clear();
        fixtures::ArchiveSpec spec;
        for (std::size_t i = 0; i < 24; ++i)
            spec.entries.push_back({LargePack(i, 0), std::nullopt, std::nullopt, std::nullopt, i});
        Build(spec);
        for (std::size_t i : {3u, 8u, 15u}) PutTempPack(i, LargePack(i, 1));
        ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
        RemoveTempPacks();
        for (std::size_t i : {1u, 3u, 12u, 23u}) PutTempPack(i, LargePack(i, 2));
    }

    // The child gets the program folder, the index path and the mode word, so it works on the same
    // files as the test.
    std::vector<std::string> ChildArguments() const {
        return {platform::Utf8FromPath(program.Path()), IndexPath(),
                GetParam() == RebuildMode::FullRewrite ? "full" : "append"};
    }
};

TEST_P(RebuildKilled, ARebuildKilledAtAnyPointIsMendedByTheNextOne) {
    Prepare();
    const auto start = std::chrono::steady_clock::now();
    {
        testsupport::ChildProcess child(QUARNEL_REBUILD_CHILD, ChildArguments());
        while (!child.Reap()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto whole = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Entries(), expected);

    constexpr int kSteps = 16;
    int killedMidway = 0;
    for (int step = 0; step <= kSteps; ++step) {
        SCOPED_TRACE(testing::Message() << "killed at step " << step << " of " << kSteps);
        Prepare();
        {
            testsupport::ChildProcess child(QUARNEL_REBUILD_CHILD, ChildArguments());
            // Waits step/16 of a whole run: step 0 waits not at all and step 16 a whole run, so
            // with a 1.6 s run step 4 waits 0.4 s.
            std::this_thread::sleep_for(whole * step / kSteps);
            // A child not yet reaped when its time is up counts as stopped midway.
            if (!child.Reap()) ++killedMidway;
        }
        // The index is loaded again from disk, as it stands after the stop, before the rebuild
        // that must mend it.
        testsupport::Shown(index.Load(IndexPath()));
        ASSERT_EQ(Rebuild(GetParam()), RebuildResult::Rebuilt);
        EXPECT_EQ(Entries(), expected);
        for (const char* leftover : {"LINKDATA.BIN.new", "LINKDATA.IDX.commit", "LINKDATA.IDX.new~"})
            EXPECT_FALSE(std::filesystem::exists(game / leftover)) << leftover;
    }
    // At least one run must still have been going when its time ran out; otherwise no stop hit the
    // middle.
    EXPECT_GT(killedMidway, 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, RebuildKilled,
                         ::testing::Values(RebuildMode::Append, RebuildMode::FullRewrite),
                         [](const auto& info) {
                             return info.param == RebuildMode::Append ? "Append" : "FullRewrite";
                         });

struct StepCase {
    const char* name;
    RebuildMode mode;
    bool bigEndian;
};

// The rebuild ended before each of its file steps in turn (every create, write, cut, flush,
// rename and delete), then the archive opened the way the workbench opens it: the index is
// loaded, and each pack is read from its temporary pack where it has one, else from the data
// file where the index says.
struct RebuildKilledAtEveryStep : RebuildFixture, ::testing::WithParamInterface<StepCase> {
    // Packs of about 3000 bytes, growing by 97 per index and 31 per edition, so every pack and
    // edition differs in length.
    static Bytes StepPack(std::size_t i, std::uint32_t edition) {
        return fixtures::PatternBytes(3000 + 97 * i + 31 * edition, static_cast<std::uint32_t>(50 * edition + i));
    }

    // An archive appended to once, so that the next append first saves entries behind its base;
    // then four packs edited, the first and the last among them.
    void Prepare() {
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder);
        expected.clear();
        fixtures::ArchiveSpec spec;
        spec.bigEndian = GetParam().bigEndian;
        for (std::size_t i = 0; i < 12; ++i)
            spec.entries.push_back({StepPack(i, 0), std::nullopt, std::nullopt, std::nullopt, 0xC0 + i});
        Build(spec);
        for (std::size_t i : {2u, 5u, 8u}) PutTempPack(i, StepPack(i, 1));
        ASSERT_EQ(Rebuild(RebuildMode::Append), RebuildResult::Rebuilt);
        RemoveTempPacks();
        oldGeneration = Entries();
        ASSERT_EQ(oldGeneration, expected);
        for (std::size_t i : {0u, 2u, 6u, 11u}) PutTempPack(i, StepPack(i, 2));
    }

    // Each pack as the data file holds it where the loaded index says.
    static std::vector<Bytes> ArchiveAlone(const CArchiveIndex& opened) {
        const Bytes data = testsupport::ReadFileBytes(platform::PathFromUtf8(opened.GetBinPath()));
        std::vector<Bytes> packs;
        for (std::uint32_t n = 1; n <= opened.PackCount(); ++n) {
            const IndexEntry& entry = opened.Pack(n);
            // A record that reaches past the data file's end yields an empty pack, which fails the
            // generation check below.
            if (entry.offset + entry.storedSize > data.size()) {
                packs.push_back({});  // a record that points past the end: no generation
                continue;
            }
            const auto start = data.begin() + static_cast<std::ptrdiff_t>(entry.offset);
            packs.emplace_back(start, start + static_cast<std::ptrdiff_t>(entry.storedSize));
        }
        return packs;
    }

    std::vector<Bytes> oldGeneration;
};

TEST_P(RebuildKilledAtEveryStep, TheArchiveOpensAsOneGenerationAndTheNextRebuildCompletesIt) {
    const RebuildMode mode = GetParam().mode;
    std::uint64_t killed = 0;
    // No upper bound: the loop ends when a child finishes with exit code 0, or when a check fails.
    for (std::uint64_t step = 0;; ++step) {
        SCOPED_TRACE(testing::Message() << "ended before file step " << step + 1);
        Prepare();
        // An assertion failing inside Prepare only returns from Prepare, so the test has to stop
        // here itself.
        if (HasFatalFailure()) return;
        testsupport::ChildProcess child(QUARNEL_REBUILD_CHILD,
                                        {platform::Utf8FromPath(program.Path()), IndexPath(),
                                         mode == RebuildMode::FullRewrite ? "full" : "append", std::to_string(step)});
        // The last argument limits the child's file steps. Exit code kFileStepLimitExitCode means
        // it ended at that limit; 0 means it finished first.
        const int exitCode = child.Wait();
        ASSERT_TRUE(exitCode == 0 || exitCode == platform::kFileStepLimitExitCode) << exitCode;

        CArchiveIndex opened;
        ASSERT_TRUE(testsupport::Shown(opened.Load(IndexPath())));
        ASSERT_EQ(opened.PackCount(), expected.size());
        const std::vector<Bytes> alone = ArchiveAlone(opened);
        // The data file alone must hold wholly the old generation or wholly the new one, never a
        // mix.
        EXPECT_TRUE(alone == oldGeneration || alone == expected);
        for (std::uint32_t n = 1; n <= opened.PackCount(); ++n) {
            const std::filesystem::path tempPack = TempPackPath(folder, n - 1);
            // A temporary pack still on disk is read in place of the data file. So every pack must
            // show its expected bytes whichever generation the data file holds.
            const Bytes viewed =
                std::filesystem::exists(tempPack) ? testsupport::ReadFileBytes(tempPack) : alone[n - 1];
            EXPECT_EQ(viewed, expected[n - 1]) << "pack " << n;
        }
        for (const char* leftover :
             {"LINKDATA.BIN.new", "LINKDATA.IDX.commit", "LINKDATA.IDX.new~", "LINKDATA.IDX.append"})
            EXPECT_FALSE(std::filesystem::exists(game / leftover)) << leftover;

        ASSERT_TRUE(testsupport::Shown(index.Load(IndexPath())));
        ASSERT_EQ(Rebuild(mode), RebuildResult::Rebuilt);
        EXPECT_EQ(Entries(), expected);
        // A run that finished was the last step; any failure also stops the loop, so one fault is
        // not repeated at every later step.
        if (HasFailure() || exitCode == 0) break;
        ++killed;
    }
    // More than 20 interrupted runs shows the steps covered many points in the rebuild.
    EXPECT_GT(killed, 20u);
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndByteOrders, RebuildKilledAtEveryStep,
    ::testing::Values(StepCase{"AppendLittleEndian", RebuildMode::Append, false},
                      StepCase{"AppendBigEndian", RebuildMode::Append, true},
                      StepCase{"FullRewriteLittleEndian", RebuildMode::FullRewrite, false},
                      StepCase{"FullRewriteBigEndian", RebuildMode::FullRewrite, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
