// The second save of an edited archive (edits saved into temporary packs, then the rebuild) with
// a write failing after k bytes, for many k: the edits survive the failure, the archive reads
// as before for every pack the failure could reach, and saving again gives the archive expected.
#include <stdexcept>
#include <utility>

#include "tests/engine/archive_edit_fixture.h"
#include "tests/engine/shown_failure.h"

namespace {

using namespace archiveedit;
using engine::RebuildMode;
using engine::RebuildResult;
using testsupport::ReadFileBytes;

// Every file below some folders, put back as they were before each attempt.
class FolderSnapshot {
  public:
    explicit FolderSnapshot(std::vector<std::filesystem::path> roots) : m_roots(std::move(roots)) {
        for (const std::filesystem::path& root : m_roots)
            for (const auto& item : std::filesystem::recursive_directory_iterator(root))
                if (item.is_regular_file()) m_files.emplace_back(item.path(), ReadFileBytes(item.path()));
    }

    void Restore() const {
        for (const std::filesystem::path& root : m_roots) std::filesystem::remove_all(root);
        for (const auto& [path, bytes] : m_files) testsupport::WriteFileBytes(path, bytes);
    }

    const Bytes& BytesOf(const std::filesystem::path& path) const {
        for (const auto& [file, bytes] : m_files)
            if (file == path) return bytes;
        throw std::out_of_range(path.string());
    }

  private:
    std::vector<std::filesystem::path> m_roots;
    std::vector<std::pair<std::filesystem::path, Bytes>> m_files;
};

// Only the marker and temporary packs: no side file of a failed save is left.
void ExpectOnlyTempPacks(const std::filesystem::path& folder) {
    for (const std::string& name : NamesIn(folder)) {
        const bool tempPack = name.size() == 12 && name.ends_with(".sbd");
        EXPECT_TRUE(tempPack || name == engine::kTempPackMarkerName) << name;
    }
}

struct Attempt {
    std::uint64_t budget;
    std::size_t saved = 0;  // edits saved into their temporary packs
    RebuildResult rebuilt = RebuildResult::Failed;
};

struct ArchiveEditFaults : ArchiveEditFixture, ::testing::WithParamInterface<RebuildMode> {
    // The archive as the game reads it, without the temporary packs.
    std::vector<PackContent> ArchiveAlone() {
        engine::CArchiveIndex index;
        EXPECT_TRUE(testsupport::Shown(index.Load(IndexPath())));
        engine::CPackTree tree;
        std::vector<PackContent> contents;
        for (std::uint32_t n = 1; n <= index.PackCount(); ++n) {
            const engine::IndexEntry& entry = index.Pack(n);
            testsupport::Shown(tree.LoadRoot(index.GetBinPath(), entry.offset,
                                             static_cast<std::uint32_t>(entry.storedSize), index.Order()));
            contents.push_back(ContentOf(tree.root));
        }
        return contents;
    }

    // Edits saved one after another and then the rebuild, until a write fails.
    Attempt Run(const std::vector<PackEdit>& plan, std::uint64_t budget) {
        Attempt attempt{budget};
        platform::SetWriteBudgetForTests(budget);
        while (attempt.saved < plan.size() && SaveEdit(plan[attempt.saved])) Expect(plan[attempt.saved++]);
        if (attempt.saved == plan.size()) {
            ExpectStoredFromTempPacks();
            attempt.rebuilt =
                testsupport::Shown(engine::RebuildArchive(archiveIndex, folder, GetParam())).result;
        }
        platform::SetWriteBudgetForTests(std::nullopt);
        return attempt;
    }

    // A failed save: the user is told, the tree keeps the edit, the packs saved before it read
    // from their temporary packs; then the user saves it again and goes on.
    void CheckFailedSaveAndGoOn(const std::vector<PackEdit>& plan, Attempt& attempt) {
        const PackEdit& failed = plan[attempt.saved];
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, "数据包写入失败！\r\n" + platform::Utf8FromPath(TempPack(failed.pack)));
        sink.shown.clear();
        EXPECT_EQ(ContentOf(curPack.root), Edited(expected[failed.pack - 1], failed));
        ExpectOnlyTempPacks(folder);
        const engine::CPackTree kept = curPack;
        for (std::uint32_t n = 1; n <= PackCount(); ++n) {
            ASSERT_TRUE(LoadPack(n));
            EXPECT_EQ(ContentOf(curPack.root), expected[n - 1]) << "pack " << n;
        }
        curPack = kept;
        ASSERT_TRUE(testsupport::Shown(curPack.SaveToFile(TempPack(failed.pack))));
        Expect(failed);
        for (++attempt.saved; attempt.saved < plan.size(); ++attempt.saved) {
            ASSERT_TRUE(SaveEdit(plan[attempt.saved]));
            Expect(plan[attempt.saved]);
        }
    }

    // A failed rebuild: the user is told, the index file is as it was, every edit reads from its
    // temporary pack, and every pack the rebuild could not have reached reads as before.
    void CheckFailedRebuild(const FolderSnapshot& before, const std::vector<PackContent>& old) {
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, "重建数据文件失败，修改仍保存在临时数据包中，可以再次保存：\r\n" +
                                          archiveIndex.GetBinPath());
        EXPECT_EQ(ReadFileBytes(archive.indexPath), before.BytesOf(archive.indexPath));
        if (GetParam() == RebuildMode::FullRewrite) {
            EXPECT_EQ(ReadFileBytes(archive.dataPath), before.BytesOf(archive.dataPath));
        }
        // Once the append has begun to write into the data file its mark stays beside the
        // archive, and the next load or save finishes it; without the mark the data file is as
        // it was.
        if (engine::AppendUnfinished(IndexPath())) {
            EXPECT_EQ(GetParam(), RebuildMode::Append);
            EXPECT_EQ(NamesIn(game),
                      (std::vector<std::string>{"LINKDATA.BIN", "LINKDATA.IDX", "LINKDATA.IDX.append"}));
        } else {
            EXPECT_EQ(ReadFileBytes(archive.dataPath), before.BytesOf(archive.dataPath));
            ExpectOnlyTheArchive();
        }
        ExpectOnlyTempPacks(folder);
        for (std::uint32_t n = 1; n <= PackCount(); ++n) {
            ASSERT_TRUE(LoadPack(n));
            EXPECT_EQ(ContentOf(curPack.root), expected[n - 1]) << "pack " << n;
        }
        // The append mode writes over entries behind its base only once they have a temporary
        // pack; the full rewrite does not touch the data file.
        const std::vector<PackContent> alone = ArchiveAlone();
        for (std::uint32_t n = 1; n <= PackCount(); ++n) {
            if (GetParam() == RebuildMode::FullRewrite || !platform::IsRegularFile(TempPack(n))) {
                EXPECT_EQ(alone.at(n - 1), old[n - 1]) << "pack " << n;
            }
        }
        sink.shown.clear();
    }
};

TEST_P(ArchiveEditFaults, AWriteFailingAnywhereInASaveKeepsEveryEditAndSavingAgainMendsIt) {
    for (std::uint32_t seed : {2u, 5u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder);
        Build(MakeRandomArchive(random, seed % 2 == 0));
        if (HasFatalFailure()) return;
        // A first save appends packs behind the base, which the next append has to keep.
        SaveRound(random, RebuildMode::Append);
        if (HasFatalFailure()) return;
        const FolderSnapshot before({game, folder});
        const std::vector<PackContent> old = expected;
        const std::vector<Bytes> oldStored = stored;
        const std::vector<PackEdit> plan = PlanEdits(random);
        // The budgets grow with the square of the attempt: close together over the saves, which
        // come first, and wider over the rebuild, up to past every byte the save writes.
        const std::uint64_t total = before.BytesOf(archive.dataPath).size() + 2000 * plan.size();
        constexpr std::uint64_t kAttempts = 40;

        int failedSaves = 0, failedRebuilds = 0;
        for (std::uint64_t k = 0;; ++k) {
            const std::uint64_t budget = k * k * total / (kAttempts * kAttempts) + k % 7;
            SCOPED_TRACE(testing::Message() << "write budget " << budget);
            before.Restore();
            ASSERT_TRUE(testsupport::Shown(archiveIndex.Load(IndexPath())));
            expected = old;
            stored = oldStored;
            sink.shown.clear();
            Attempt attempt = Run(plan, budget);
            if (attempt.rebuilt == RebuildResult::Rebuilt) {
                ASSERT_TRUE(sink.shown.empty());
                ASSERT_TRUE(engine::DeleteTempPacks(folder, PackCount()));
                ExpectPacksAsPutIn();
                break;
            }
            if (attempt.saved < plan.size()) {
                ++failedSaves;
                CheckFailedSaveAndGoOn(plan, attempt);
            } else {
                ++failedRebuilds;
                ASSERT_EQ(attempt.rebuilt, RebuildResult::Failed);
                CheckFailedRebuild(before, old);
            }
            if (HasFatalFailure()) return;
            // Saving again rebuilds from the same temporary packs.
            ExpectStoredFromTempPacks();
            ASSERT_EQ(testsupport::Shown(engine::RebuildArchive(archiveIndex, folder, GetParam())).result,
                      RebuildResult::Rebuilt);
            ASSERT_TRUE(engine::DeleteTempPacks(folder, PackCount()));
            ExpectPacksAsPutIn();
            EXPECT_TRUE(sink.shown.empty());
            if (HasFailure()) return;
        }
        EXPECT_GT(failedSaves, 3);
        EXPECT_GT(failedRebuilds, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, ArchiveEditFaults,
                         ::testing::Values(RebuildMode::Append, RebuildMode::FullRewrite),
                         [](const auto& info) {
                             return info.param == RebuildMode::Append ? "Append" : "FullRewrite";
                         });

}  // namespace
