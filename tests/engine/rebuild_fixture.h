#pragma once
// A synthetic game folder with an archive, its loaded index and its temporary pack folder,
// for the rebuild tests.
#include <gtest/gtest.h>

#include "engine/archive_index.h"
#include "engine/archive_rebuild.h"
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "platform/path_text.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/archive_reader.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace rebuildtest {

using fixtures::Bytes;

// Entry i of the synthetic archives: its own bytes, of a length that is no multiple of 32.
inline Bytes PackBytes(std::size_t i, std::uint32_t edition = 0) {
    return fixtures::PatternBytes(40 + 13 * i + 7 * edition,
                                  static_cast<std::uint32_t>(100 * edition + i + 1));
}

inline fixtures::ArchiveSpec PackArchive(std::size_t count, bool bigEndian) {
    fixtures::ArchiveSpec spec;
    spec.bigEndian = bigEndian;
    spec.trailing = {1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < count; ++i) {
        fixtures::ArchiveEntrySpec entry;
        entry.stored = PackBytes(i);
        entry.preserved = 0xABC0 + i;
        spec.entries.push_back(entry);
    }
    return spec;
}

struct RebuildFixture : ::testing::Test {
    ~RebuildFixture() override { platform::SetWriteBudgetForTests(std::nullopt); }

    void Build(const fixtures::ArchiveSpec& spec) {
        bigEndian = spec.bigEndian;
        archive = fixtures::WriteArchive(spec, game);
        for (const fixtures::ArchiveEntrySpec& entry : spec.entries) expected.push_back(entry.stored);
        ASSERT_TRUE(testsupport::Shown(index.Load(IndexPath())));
    }

    std::string IndexPath() const { return platform::Utf8FromPath(archive.indexPath); }

    void PutTempPack(std::size_t i, const Bytes& bytes) {
        testsupport::WriteFileBytes(engine::TempPackPath(folder, i), bytes);
        expected.at(i) = bytes;
    }

    void RemoveTempPacks() {
        for (std::size_t i = 0; i < expected.size(); ++i)
            std::filesystem::remove(engine::TempPackPath(folder, i));
    }

    // A fresh archive of ten packs appended to once before, so that the next append first
    // saves pack 6, which lies behind base; then packs 2 and 9 edited again, the last among them.
    void PrepareAppendedOnce() {
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder);
        expected.clear();
        Build(PackArchive(10, false));
        PutTempPack(2, PackBytes(2, 1));
        PutTempPack(6, PackBytes(6, 1));
        ASSERT_EQ(Rebuild(engine::RebuildMode::Append), engine::RebuildResult::Rebuilt);
        RemoveTempPacks();
        PutTempPack(2, PackBytes(2, 2));
        PutTempPack(9, PackBytes(9, 2));
    }

    engine::RebuildResult Rebuild(engine::RebuildMode mode) {
        return testsupport::Shown(engine::RebuildArchive(index, folder, mode)).result;
    }

    std::vector<fixtures::RecordFields> Records() const {
        return fixtures::ReadIndexRecords(archive.indexPath, bigEndian);
    }
    std::vector<Bytes> Entries() const { return fixtures::ReadArchiveEntries(archive.indexPath, bigEndian); }

    testsupport::ScratchProgramFolder program;
    testsupport::RecordingMessageSink sink;
    std::filesystem::path game = program / "game";
    std::filesystem::path folder = engine::TempPackFolder("LINKDATA.IDX");
    fixtures::BuiltArchive archive;
    engine::CArchiveIndex index;
    bool bigEndian = false;
    std::vector<Bytes> expected;  // every entry's stored bytes once the archive is rebuilt
};

}  // namespace rebuildtest
