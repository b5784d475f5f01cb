#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/rebuild_fixture.h"
#include "tests/support/child_process.h"

namespace {

using namespace engine;
using namespace rebuildtest;
using fixtures::Bytes;

Bytes LargePack(std::size_t i, std::uint32_t edition) {
    return fixtures::PatternBytes(200000 + 1000 * i + 333 * edition,
                                  static_cast<std::uint32_t>(1000 * edition + i));
}

struct RebuildKilled : RebuildFixture, ::testing::WithParamInterface<RebuildMode> {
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
            std::this_thread::sleep_for(whole * step / kSteps);
            if (!child.Reap()) ++killedMidway;
        }
        index.Load(IndexPath());
        ASSERT_EQ(Rebuild(GetParam()), RebuildResult::Rebuilt);
        EXPECT_EQ(Entries(), expected);
        for (const char* leftover : {"LINKDATA.BIN.new", "LINKDATA.IDX.commit", "LINKDATA.IDX.new~"})
            EXPECT_FALSE(std::filesystem::exists(game / leftover)) << leftover;
    }
    EXPECT_GT(killedMidway, 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, RebuildKilled,
                         ::testing::Values(RebuildMode::Append, RebuildMode::FullRewrite),
                         [](const auto& info) {
                             return info.param == RebuildMode::Append ? "Append" : "FullRewrite";
                         });

}  // namespace
