// An index whose records claim bytes the data file does not hold: the open that finds an append
// cut short, and any append-mode save, act on nothing they cannot check against the data file.
#include <gtest/gtest.h>

#include <map>

#include "engine/alloc_or_warn.h"
#include "engine/archive_index.h"
#include "engine/archive_rebuild.h"
#include "engine/rebuild_journal.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace engine;
using fixtures::Bytes;
using fixtures::PatternBytes;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

struct Record {
    std::uint64_t offset;
    std::uint64_t decodedSize;
    std::uint64_t storedSize;
};

struct DamagedCase {
    const char* name;
    std::vector<Record> records;
    std::optional<std::size_t> dataLength;         // none: no data file at all
    std::map<std::size_t, std::size_t> tempPacks;  // entry -> length of its temporary pack
};

// Every file under `root` with its bytes.
std::map<std::string, Bytes> FilesUnder(const std::filesystem::path& root) {
    std::map<std::string, Bytes> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root))
        if (item.is_regular_file())
            files[platform::Utf8FromPath(item.path().lexically_relative(root))] = ReadFileBytes(item.path());
    return files;
}

struct DamagedDataFile : ::testing::Test {
    ~DamagedDataFile() override { SetAllocationLimitForTests(std::nullopt); }

    void Build(const DamagedCase& c, bool appendMark) {
        std::filesystem::remove_all(game);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(game);
        fixtures::ArchiveSpec spec;
        std::vector<std::uint64_t> offsets;
        for (const Record& r : c.records) {
            spec.entries.push_back({{}, r.offset, r.decodedSize, r.storedSize, 0x5A});
            offsets.push_back(r.offset);
        }
        WriteFileBytes(IndexFile(), fixtures::BuildIndexBytes(spec, offsets));
        if (c.dataLength) WriteFileBytes(DataFile(), PatternBytes(*c.dataLength, 7));
        std::filesystem::create_directories(folder);
        for (const auto& [entry, length] : c.tempPacks)
            WriteFileBytes(TempPackPath(folder, entry),
                           PatternBytes(length, 100 + static_cast<std::uint32_t>(entry)));
        if (appendMark) {
            const std::string folderText = platform::Utf8FromPath(folder);
            WriteFileBytes(AppendMarkFor(IndexFile()), Bytes(folderText.begin(), folderText.end()));
        }
    }

    std::filesystem::path IndexFile() const { return game / "LINKDATA.IDX"; }
    std::filesystem::path DataFile() const { return game / "LINKDATA.BIN"; }
    std::string IndexPath() const { return platform::Utf8FromPath(IndexFile()); }

    testsupport::ScratchProgramFolder program;
    testsupport::RecordingMessageSink sink;
    std::filesystem::path game = program / "game";
    std::filesystem::path folder = TempPackFolder("LINKDATA.IDX");
};

const DamagedCase kDamagedCases[] = {
    // The end of part 0's last record, far past the data file, would be where the append writes.
    {"a record claiming 2^33 bytes with a temporary pack", {{0, 16, 1ull << 33}}, 16, {{0, 8}}},
    // Copying the record into a temporary pack would first ask for its whole claim.
    {"a second-part record claiming 200,000,000 bytes", {{0, 16, 16}, {0, 16, 200'000'000}}, 16, {}},
    {"no data file", {{0, 16, 16}, {0, 1000, 1000}}, std::nullopt, {}},
    {"a record whose end wraps around", {{0, 16, 16}, {~0ull - 7, 16, 16}}, 64, {{0, 4}}},
};

constexpr const char* kInterruptedText =
    "上次重建数据文件时中断，未能完成，数据文件与索引不一致，未打开：\r\n";

TEST_F(DamagedDataFile, AnOpenThatFindsAnAppendCutShortRefusesAndChangesNothing) {
    for (const DamagedCase& c : kDamagedCases) {
        SCOPED_TRACE(c.name);
        Build(c, true);
        const std::map<std::string, Bytes> before = FilesUnder(program.Path());
        sink.shown.clear();
        // Any buffer for a claim would show the allocation box, which must not come up.
        SetAllocationLimitForTests(1 << 20);

        CArchiveIndex index;
        EXPECT_FALSE(testsupport::Shown(index.Load(IndexPath())));
        EXPECT_EQ(index.PackCount(), 0u);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, kInterruptedText + IndexPath());
        EXPECT_EQ(FilesUnder(program.Path()), before);
        EXPECT_TRUE(AppendUnfinished(IndexPath()));

        // A save of the same archive refuses before it writes, in either mode.
        for (RebuildMode mode : {RebuildMode::Append, RebuildMode::FullRewrite}) {
            EXPECT_EQ(RebuildArchive(index, folder, mode).result, RebuildResult::Failed);
            EXPECT_EQ(FilesUnder(program.Path()), before);
        }
    }
}

TEST_F(DamagedDataFile, AnAppendSaveRefusesBeforeItWrites) {
    for (const DamagedCase& c : kDamagedCases) {
        SCOPED_TRACE(c.name);
        Build(c, false);
        const std::map<std::string, Bytes> before = FilesUnder(program.Path());
        SetAllocationLimitForTests(1 << 20);
        CArchiveIndex index;
        ASSERT_TRUE(index.Load(IndexPath()));
        sink.shown.clear();

        const RebuildOutcome outcome = testsupport::Shown(RebuildArchive(index, folder, RebuildMode::Append));
        EXPECT_EQ(outcome.result, RebuildResult::Failed);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text,
                  "重建数据文件失败，修改仍保存在临时数据包中，可以再次保存：\r\n" + index.GetBinPath());
        EXPECT_EQ(FilesUnder(program.Path()), before);
        EXPECT_FALSE(AppendUnfinished(IndexPath()));
    }
}

// No rebuild appends for an index without records, so a mark beside one stands beside a damaged
// index; finishing the append over it cut the data file to nothing.
TEST_F(DamagedDataFile, AMarkBesideAnIndexWithoutRecordsKeepsTheDataFile) {
    Build({"an index without records", {}, 100, {{0, 8}}}, true);
    const std::map<std::string, Bytes> before = FilesUnder(program.Path());
    CArchiveIndex index;
    EXPECT_FALSE(testsupport::Shown(index.Load(IndexPath())));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, kInterruptedText + IndexPath());
    EXPECT_EQ(FilesUnder(program.Path()), before);
}

// A full rewrite read every entry without a temporary pack as far as the data file went and
// filled the rest with zeros, which it then installed as the entry.
TEST_F(DamagedDataFile, AFullRewriteMakesUpNoEntry) {
    const DamagedCase shortData{"data file cut inside the second entry", {{0, 16, 16}, {32, 40, 40}}, 50, {}};
    Build(shortData, false);
    const std::map<std::string, Bytes> before = FilesUnder(program.Path());
    CArchiveIndex index;
    ASSERT_TRUE(index.Load(IndexPath()));
    EXPECT_EQ(RebuildArchive(index, folder, RebuildMode::FullRewrite).result, RebuildResult::Failed);
    EXPECT_EQ(FilesUnder(program.Path()), before);
}

// The refusal keeps the mark, so that once the data file is back the open finishes the append.
TEST_F(DamagedDataFile, TheKeptMarkFinishesTheAppendOnceTheDataFileIsBack) {
    Build(kDamagedCases[2], true);
    CArchiveIndex index;
    EXPECT_FALSE(index.Load(IndexPath()));
    const Bytes restored = PatternBytes(1000, 9);
    WriteFileBytes(DataFile(), restored);

    EXPECT_TRUE(testsupport::Shown(index.Load(IndexPath())));
    EXPECT_FALSE(AppendUnfinished(IndexPath()));
    ASSERT_EQ(index.PackCount(), 2u);
    // The second entry, which lay behind base, was copied into its temporary pack and appended.
    EXPECT_EQ(ReadFileBytes(TempPackPath(folder, 1)), restored);
    const Bytes data = ReadFileBytes(DataFile());
    ASSERT_EQ(index.Pack(2).storedSize, 1000u);
    ASSERT_EQ(data.size(), index.Pack(2).offset + 1000);
    EXPECT_EQ(Bytes(data.end() - 1000, data.end()), restored);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 16), Bytes(restored.begin(), restored.begin() + 16));
    EXPECT_TRUE(sink.shown.empty());
}

// The mark is written with the full path of the folder the append read; any other content is
// damage, and no folder it might name is read or written.
TEST_F(DamagedDataFile, AnOpenFollowsNoMarkThatNamesNoFolderOfItsOwn) {
    struct MarkCase {
        const char* name;
        std::string markText;
        std::string folderMarker;  // what the folder's marker names, if anything
    };
    const MarkCase cases[] = {
        {"empty", "", ""},
        {"a relative path", "temppacks", ""},
        {"a folder holding another data file's edits", platform::Utf8FromPath(folder),
         "/elsewhere/LINKDATA.IDX"},
    };
    for (const MarkCase& m : cases) {
        SCOPED_TRACE(m.name);
        Build({"", {{0, 16, 16}, {64, 16, 16}}, 128, {{1, 8}}}, false);
        WriteFileBytes(AppendMarkFor(IndexFile()), Bytes(m.markText.begin(), m.markText.end()));
        if (!m.folderMarker.empty())
            WriteFileBytes(folder / kTempPackMarkerName, Bytes(m.folderMarker.begin(), m.folderMarker.end()));
        const std::map<std::string, Bytes> before = FilesUnder(program.Path());
        CArchiveIndex index;
        EXPECT_FALSE(index.Load(IndexPath()));
        EXPECT_EQ(FilesUnder(program.Path()), before);
    }
}

}  // namespace
