// Data blocks: a pack's decoded bytes out of the data file and back in through its temporary
// pack, for the archive's stored kinds and a loose file, with the dialogs and their failures.
#include "content/data_blocks/data_block_transfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "content/data_blocks/data_block_commands.h"
#include "content/save_revert.h"
#include "content/translate.h"
#include "engine/entry_codecs.h"
#include "engine/temp_packs.h"
#include "platform/file.h"
#include "platform/path_text.h"
#include "tests/content/frame_test_support.h"
#include "tests/engine/shown_failure.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using content::DataBlockCommandResult;
using fixtures::Bytes;

// The filter both dialogs must receive verbatim; the test compares against it while a translator
// that prefixes "[en]" is installed, so any translation of it would show.
constexpr const char* kFilter = "数据文件(*.data)|*.data|所有文件(*.*)|*.*||";

// The order matters: MakeArchive casts index i to Stored, so pack 1 is Plain, pack 2 is Zp1 and
// pack 3 is ChunkedZlib, and the tests recover the pack as the enum value plus one.
enum class Stored { Plain, Zp1, ChunkedZlib };

// Builds an entry's stored bytes from its plain bytes: zp1 compresses in chunks of 0x40000,
// chunked zlib in chunks of 0x100000, and the plain kind returns the input unchanged.
Bytes StoredForm(const Bytes& plain, Stored kind) {
    switch (kind) {
        case Stored::Zp1:
            return fixtures::BuildZp1({fixtures::CompressedChunks(plain, 0x40000), false, {}, {}});
        case Stored::ChunkedZlib:
            return fixtures::BuildChunkedZlib({fixtures::CompressedChunks(plain, 0x100000), false, {}, {}});
        // Plain leaves the switch so the return below it covers that kind; a value outside the
        // enum would also come back as the plain bytes.
        case Stored::Plain:
            break;
    }
    return plain;
}

// Maps a stored kind to the compression that DecodeStoredEntry reports, so a temporary pack's
// codec can be compared with the kind of the entry it replaces.
engine::CompressionKind CodecOf(Stored kind) {
    return kind == Stored::Zp1           ? engine::CompressionKind::Zp1
           : kind == Stored::ChunkedZlib ? engine::CompressionKind::ChunkedZlib
                                         : engine::CompressionKind::None;
}

const char* NameOf(Stored kind) {
    return kind == Stored::Zp1 ? "zp1" : kind == Stored::ChunkedZlib ? "chunked zlib" : "plain";
}

// An archive of one pack of each stored kind (packs 1 to 3), or a loose file of one kind.
struct DataBlocks : ::testing::Test {
    // The "[en]" prefix marks every translated string, so a recorded message without it shows the
    // text went out untranslated; the three plains are 3000, 3700 and 4400 bytes with seeds 1 to
    // 3, so each pack decodes to different content.
    void SetUp() override {
        content::SetTranslator([](std::string_view text) { return "[en]" + std::string(text); });
        for (std::uint32_t i = 0; i < 3; ++i)
            plains.push_back(fixtures::CompressibleBytes(3000 + 700 * i, i + 1));
    }
    // Both resets keep one test's translator or write limit from leaking into the next, even when
    // a case returns early.
    void TearDown() override {
        content::SetTranslator({});
        platform::SetWriteBudgetForTests(std::nullopt);
    }

    void MakeArchive() {
        fixtures::ArchiveSpec spec;
        // Entries at multiples of 256 with zeros behind, as a full rewrite lays them out.
        spec.alignment = 256;
        for (std::uint32_t i = 0; i < 3; ++i) {
            fixtures::ArchiveEntrySpec entry;
            entry.stored = StoredForm(plains[i], static_cast<Stored>(i));
            entry.decodedSize = plains[i].size();
            // Rounds the stored bytes up to the next multiple of 256, e.g. 1000 bytes become 1024.
            fixtures::PadTo(entry.stored, (entry.stored.size() + 255) / 256 * 256);
            // Recomputed from the unpadded form, so the index records the true stored length while
            // the data file still holds the zeros; a save that dropped or changed that padding
            // would break the byte-identical comparison.
            entry.storedSize = StoredForm(plains[i], static_cast<Stored>(i)).size();
            spec.entries.push_back(entry);
        }
        const fixtures::BuiltArchive built = fixtures::WriteArchive(spec, game.Path());
        // The third field is false for this archive and true for the loose file in MakeLooseFile;
        // the last equals the number of entries written, 3 here and 1 for a loose file.
        file = {"LINKDATA.IDX", platform::Utf8FromPath(built.indexPath), false, 3};
        ASSERT_TRUE(archiveIndex.Load(file.dataFilePath));
        // Both the index and the data file are snapshotted, so a save that altered either one
        // fails the comparison.
        archiveFiles = {built.indexPath, built.dataPath};
    }
    // The whole file voice.bin is the single pack, stored in the given kind from plains[0], and it
    // is the only file snapshotted.
    void MakeLooseFile(Stored kind) {
        const std::filesystem::path path = game / "voice.bin";
        testsupport::WriteFileBytes(path, StoredForm(plains[0], kind));
        file = {"voice.bin", platform::Utf8FromPath(path), true, 1};
        archiveFiles = {path};
    }

    content::LocatedEntry Entry(std::uint32_t pack) const {
        return content::LocateStoredEntry(archiveIndex, file, pack);
    }
    // TempPackPath takes a 0-based index, hence pack - 1; for the loose file, pack 1 maps to
    // temppacks/voice.bin/00000000.sbd under the program folder, as the first test checks.
    std::filesystem::path TempPack(std::uint32_t pack) const {
        return engine::TempPackPath(engine::TempPackFolder(file.dataFileName), pack - 1);
    }
    std::vector<Bytes> ArchiveBytes() const {
        std::vector<Bytes> bytes;
        for (const auto& path : archiveFiles) bytes.push_back(testsupport::ReadFileBytes(path));
        return bytes;
    }

    // The answer is queued before the command runs because ScriptedFilePrompts pops answers in
    // order; the export also stores the chosen name's extension into lastExt.
    DataBlockCommandResult Export(std::uint32_t pack, const std::filesystem::path& chosen) {
        prompts.answers.push_back(chosen);
        return content::ExportDataBlock(Entry(pack), prompts, lastExt);
    }
    // Also passes the open file and the pack number, which the import needs to place its temporary
    // pack.
    DataBlockCommandResult Import(std::uint32_t pack, const std::filesystem::path& chosen) {
        prompts.answers.push_back(chosen);
        return content::ImportDataBlock(Entry(pack), file, pack, prompts);
    }
    // Saves with an empty pack tree, so only temporary packs written by imports carry changes into
    // the archive; reports whether the save happened.
    bool Save() {
        engine::CPackTree unmodified;
        return content::SaveEdits(unmodified, archiveIndex, file, {1, 0}, 0, busy).saved;
    }

    // The program folder holds the temppacks folder, game holds the archive or loose file, and
    // blocks holds the files the dialogs choose.
    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder game;
    testsupport::ScratchFolder blocks;
    testsupport::RecordingMessageSink sink;
    frametest::ScriptedFilePrompts prompts;
    std::string lastExt;
    std::vector<Bytes> plains;
    content::OpenDataFile file;
    engine::CArchiveIndex archiveIndex;
    std::vector<std::filesystem::path> archiveFiles;
    std::atomic<bool> busy{false};
};

TEST_F(DataBlocks, AnExportThenImportLeavesTheArchiveByteIdenticalAfterSave) {
    struct Case {
        bool loose;
        Stored kind;
    };
    // The loose cases stand for a single-pack file, whose pack number is always 1.
    const Case cases[] = {{false, Stored::Plain},
                          {false, Stored::Zp1},
                          {false, Stored::ChunkedZlib},
                          {true, Stored::Plain},
                          {true, Stored::Zp1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loose ? "loose " : "archive ") + NameOf(c.kind));
        // Empties and recreates the game folder so each case starts with only its own archive or
        // loose file.
        std::filesystem::remove_all(game.Path() / "");
        std::filesystem::create_directories(game.Path());
        c.loose ? MakeLooseFile(c.kind) : MakeArchive();
        // For the archive, the kind's enum value plus one is the pack that was built in that kind.
        const std::uint32_t pack = c.loose ? 1 : static_cast<std::uint32_t>(c.kind) + 1;
        const Bytes plain = plains[c.loose ? 0 : pack - 1];
        const std::vector<Bytes> before = ArchiveBytes();

        ASSERT_EQ(Export(pack, blocks / "pack.data"), DataBlockCommandResult::Done);
        // The export writes the decoded bytes, not the stored zp1 or zlib form.
        EXPECT_EQ(testsupport::ReadFileBytes(blocks / "pack.data"), plain) << "the decoded bytes";
        ASSERT_EQ(Import(pack, blocks / "pack.data"), DataBlockCommandResult::Done);
        if (c.loose) {
            EXPECT_TRUE(std::filesystem::exists(program / "temppacks" / "voice.bin" / "00000000.sbd"));
        }
        // The temporary pack is decoded again to check that the import re-encoded it in the stored
        // entry's codec rather than writing plain bytes.
        const engine::DecodedEntry decoded = testsupport::Shown(
            engine::DecodeStoredEntry(testsupport::ReadFileBytes(TempPack(pack)), engine::ByteOrder::Little));
        EXPECT_EQ(decoded.compression, CodecOf(c.kind)) << "encoded like the stored entry";

        // Re-importing the bytes just exported must rebuild exactly the stored form, so after the
        // save both archive files equal the snapshot and the temporary pack is gone.
        ASSERT_TRUE(Save());
        EXPECT_EQ(ArchiveBytes(), before);
        EXPECT_FALSE(std::filesystem::exists(TempPack(pack)));
        EXPECT_TRUE(sink.shown.empty());
    }
    // These requests come from the first case: the save dialog asks before overwriting, and the
    // open dialog only accepts an existing file.
    EXPECT_EQ(prompts.saved.at(0).filter, kFilter) << "never translated";
    EXPECT_TRUE(prompts.saved.at(0).askBeforeOverwrite);
    EXPECT_EQ(prompts.opened.at(0).filter, kFilter);
    EXPECT_TRUE(prompts.opened.at(0).mustExist);
}

TEST_F(DataBlocks, AnyBytesAreImportedEncodedLikeTheStoredEntry) {
    MakeArchive();
    // 5000 patterned bytes under a .png name, to show the import takes any bytes and not only an
    // earlier export.
    const Bytes picture = fixtures::PatternBytes(5000, 77);
    testsupport::WriteFileBytes(blocks / "picture.png", picture);
    for (const Stored kind : {Stored::Plain, Stored::Zp1, Stored::ChunkedZlib}) {
        const std::uint32_t pack = static_cast<std::uint32_t>(kind) + 1;
        ASSERT_EQ(Import(pack, blocks / "picture.png"), DataBlockCommandResult::Done) << NameOf(kind);
        const Bytes tempPack = testsupport::ReadFileBytes(TempPack(pack));
        const engine::DecodedEntry decoded =
            testsupport::Shown(engine::DecodeStoredEntry(tempPack, engine::ByteOrder::Little));
        EXPECT_EQ(decoded.compression, CodecOf(kind)) << NameOf(kind);
        // A plain entry's temporary pack is the bytes themselves; for the compressed kinds the
        // decoded bytes must equal the picture.
        EXPECT_EQ(kind == Stored::Plain ? tempPack : decoded.plain, picture) << NameOf(kind);
    }
}

// An unsaved import must not change what an export reads: the export still yields the stored
// pack's plain bytes, not the 999 imported ones.
TEST_F(DataBlocks, AnExportAfterAnUnsavedImportStillWritesTheStoredPack) {
    MakeArchive();
    testsupport::WriteFileBytes(blocks / "other.data", fixtures::PatternBytes(999, 5));
    for (const std::uint32_t pack : {1u, 2u}) {
        ASSERT_EQ(Import(pack, blocks / "other.data"), DataBlockCommandResult::Done);
        ASSERT_EQ(Export(pack, blocks / "again.data"), DataBlockCommandResult::Done);
        EXPECT_EQ(testsupport::ReadFileBytes(blocks / "again.data"), plains[pack - 1]) << pack;
    }
}

TEST_F(DataBlocks, TheExportNamesItsFileDotDataUnlessItAlreadyEndsSo) {
    MakeArchive();
    struct Case {
        const char* chosen;
        const char* written;
        const char* lastExt;
    };
    // The check for the .data ending ignores case and looks only at the last extension: "e.bin"
    // becomes "e.bin.data", and "f.data.BIN" gets another ".data" because it ends in .BIN; lastExt
    // is that extension lowercased without its dot, or empty for "d".
    const Case cases[] = {
        {"a.data", "a.data", "data"},   {"b.DATA", "b.DATA", "data"},
        {"c.Data", "c.Data", "data"},   {"d", "d.data", ""},
        {"e.bin", "e.bin.data", "bin"}, {"f.data.BIN", "f.data.BIN.data", "bin"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Export(1, blocks / c.chosen), DataBlockCommandResult::Done) << c.chosen;
        EXPECT_EQ(testsupport::ReadFileBytes(blocks / c.written), plains[0]) << c.chosen;
        EXPECT_EQ(lastExt, c.lastExt) << c.chosen;
    }
    EXPECT_TRUE(sink.shown.empty());
}

// Appending ".data" yields a name the save dialog never checked for overwriting, so the export
// asks on its own; No cancels and keeps the old three bytes.
TEST_F(DataBlocks, ALengthenedNameThatExistsIsReplacedOnlyWhenConfirmed) {
    MakeArchive();
    const Bytes old = {9, 9, 9};
    testsupport::WriteFileBytes(blocks / "x.bin.data", old);
    sink.Answer(platform::MessageAnswer::No);
    EXPECT_EQ(Export(1, blocks / "x.bin"), DataBlockCommandResult::Cancelled);
    EXPECT_EQ(testsupport::ReadFileBytes(blocks / "x.bin.data"), old);
    ASSERT_EQ(sink.shown.size(), 1u);
    // One Yes/No box whose text is followed by the lengthened path, with no "[en]" prefix.
    EXPECT_EQ(sink.shown[0].text, "文件已存在，要替换它吗？\n" + (blocks / "x.bin.data").string());
    EXPECT_EQ(sink.shown[0].buttons, platform::MessageButtons::YesNo);

    sink.Answer(platform::MessageAnswer::Yes);
    EXPECT_EQ(Export(1, blocks / "x.bin"), DataBlockCommandResult::Done);
    EXPECT_EQ(testsupport::ReadFileBytes(blocks / "x.bin.data"), plains[0]);
}

// No answer is queued, so each dialog returns nullopt as a cancel.
TEST_F(DataBlocks, CancelledDialogsChangeNothing) {
    MakeArchive();
    EXPECT_EQ(content::ExportDataBlock(Entry(1), prompts, lastExt), DataBlockCommandResult::Cancelled);
    EXPECT_EQ(content::ImportDataBlock(Entry(1), file, 1, prompts), DataBlockCommandResult::Cancelled);
    // A cancelled import must not even create the temporary pack folder.
    EXPECT_FALSE(std::filesystem::exists(engine::TempPackFolder(file.dataFileName)));
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(DataBlocks, FailuresAreReportedUntranslatedAndChangeNothing) {
    MakeArchive();
    const Bytes earlier = {1, 2, 3, 4};
    const Bytes block = fixtures::PatternBytes(800, 2);
    testsupport::WriteFileBytes(blocks / "block.data", block);
    // The folder is claimed for this data file and pack 1 already holds an earlier temporary pack;
    // together with kept.data, it is checked to survive every failing case unchanged.
    ASSERT_TRUE(engine::ClaimTempPackFolder(engine::TempPackFolder(file.dataFileName), file.dataFilePath));
    testsupport::WriteFileBytes(TempPack(1), earlier);
    testsupport::WriteFileBytes(blocks / "kept.data", earlier);

    struct Case {
        const char* what;
        std::function<DataBlockCommandResult()> run;
        std::string message;
    };
    // The export messages end with "\n " and the path; the unreadable-file message ends with "\n "
    // and no path; the temporary-pack message uses "\r\n". None carries the "[en]" prefix.
    const Case cases[] = {
        {"export into a missing folder", [&] { return Export(1, blocks / "missing" / "x.data"); },
         "导出失败！\n " + (blocks / "missing" / "x.data").string()},
        {"export that runs out of disk",
         [&] {
             // Allows only 100 bytes of writes, fewer than pack 1's 3000 decoded bytes, so the
             // write into kept.data runs out as on a full disk.
             platform::SetWriteBudgetForTests(100);
             const DataBlockCommandResult result = Export(1, blocks / "kept.data");
             // Reset inside the lambda so that later cases and the checks after it write without a
             // limit.
             platform::SetWriteBudgetForTests(std::nullopt);
             return result;
         },
         "导出失败！\n " + (blocks / "kept.data").string()},
        {"import of a file that cannot be read", [&] { return Import(1, blocks / "missing.data"); },
         "文件读取失败！\n "},
        {"import whose temporary pack cannot be written",
         [&] {
             platform::SetWriteBudgetForTests(100);
             const DataBlockCommandResult result = Import(1, blocks / "block.data");
             platform::SetWriteBudgetForTests(std::nullopt);
             return result;
         },
         "数据包写入失败！\r\n" + TempPack(1).string()},
    };
    for (const Case& c : cases) {
        sink.shown.clear();
        EXPECT_EQ(c.run(), DataBlockCommandResult::Refused) << c.what;
        ASSERT_EQ(sink.shown.size(), 1u) << c.what;
        EXPECT_EQ(sink.shown[0].text, c.message) << c.what;
        // A failed import keeps the earlier temporary pack, and a failed export leaves no partial
        // content in an existing target.
        EXPECT_EQ(testsupport::ReadFileBytes(TempPack(1)), earlier) << c.what;
        EXPECT_EQ(testsupport::ReadFileBytes(blocks / "kept.data"), earlier) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(blocks / "missing"));
    // Only block.data and kept.data remain, so no failure left a partial or temporary file in the
    // chosen folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(blocks.Path()), {}), 2);
}

TEST_F(DataBlocks, ATemporaryPackFolderOfAnotherDataFileIsNotWrittenInto) {
    MakeArchive();
    testsupport::WriteFileBytes(blocks / "block.data", plains[1]);
    const auto folder = engine::TempPackFolder(file.dataFileName);
    const std::string elsewhere = (game / "elsewhere" / "LINKDATA.IDX").string();
    // The folder this data file would use is claimed for another data file's path and already
    // holds that file's pack.
    ASSERT_TRUE(engine::ClaimTempPackFolder(folder, elsewhere));
    testsupport::WriteFileBytes(engine::TempPackPath(folder, 0), fixtures::PatternBytes(10, 1));
    // Refused before anything is written, so pack 2 gets no temporary pack in the other file's
    // folder.
    EXPECT_EQ(Import(2, blocks / "block.data"), DataBlockCommandResult::Refused);
    EXPECT_FALSE(std::filesystem::exists(TempPack(2)));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "临时数据包文件夹保存着另一个数据文件的修改，未使用：\r\n" + elsewhere +
                                      "\r\n请先打开该数据文件，保存或撤销这些修改。");
}

// Entry 1 has a size of 1 << 30, entry 2 a size of 2^32 (one past the 32-bit range), and entry 3
// an offset of 1 << 20 with size 0; only entry 0 lies inside the data file.
TEST_F(DataBlocks, AStoredEntryIsLocatedOnlyWhenItLiesWithinItsDataFile) {
    fixtures::ArchiveSpec spec;
    spec.entries.resize(4);
    spec.entries[0].stored = fixtures::PatternBytes(64, 1);
    spec.entries[1].stored = fixtures::PatternBytes(64, 2);
    spec.entries[1].storedSize = 1u << 30;  // beyond the data file's end
    spec.entries[2].stored = fixtures::PatternBytes(64, 3);
    spec.entries[2].storedSize = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    spec.entries[3].stored = fixtures::PatternBytes(64, 4);
    spec.entries[3].offset = 1u << 20;
    spec.entries[3].storedSize = 0;
    const fixtures::BuiltArchive built = fixtures::WriteArchive(spec, game.Path());
    file = {"LINKDATA.IDX", platform::Utf8FromPath(built.indexPath), false, 4};
    ASSERT_TRUE(archiveIndex.Load(file.dataFilePath));
    // Cutting the data file to 64 bytes past entry 2's offset keeps entries 0 to 2's bytes in
    // place, so packs 2 and 3 fail only by their recorded sizes.
    std::filesystem::resize_file(built.dataPath, built.offsets[2] + 64);  // pack 4 starts beyond the end

    using content::StoredEntryLookup;
    // Indexed by pack number 0 to 5: pack 0 is below the 1-based range, packs 2 to 4 are the bad
    // records, and pack 5 is past the four entries.
    const StoredEntryLookup expected[] = {
        StoredEntryLookup::RecordUnusable, StoredEntryLookup::Found,
        StoredEntryLookup::RecordUnusable, StoredEntryLookup::RecordUnusable,
        StoredEntryLookup::RecordUnusable, StoredEntryLookup::RecordUnusable};
    for (std::uint32_t pack = 0; pack <= 5; ++pack)
        EXPECT_EQ(content::LocateStoredEntry(archiveIndex, file, pack).lookup, expected[pack]) << pack;
    const content::LocatedEntry first = content::LocateStoredEntry(archiveIndex, file, 1);
    EXPECT_EQ(first.entry.dataFile, built.dataPath);
    EXPECT_EQ(first.entry.offset, built.offsets[0]);
    EXPECT_EQ(first.entry.length, 64u);

    // Without the data file, even the good record gives DataFileUnreadable instead of Found.
    std::filesystem::remove(built.dataPath);
    EXPECT_EQ(content::LocateStoredEntry(archiveIndex, file, 1).lookup,
              StoredEntryLookup::DataFileUnreadable);
    // With the loose flag, pack 7 is still Found, and the entry covers the whole named file.
    const content::LocatedEntry loose = content::LocateStoredEntry(
        archiveIndex, {"LINKDATA.IDX", platform::Utf8FromPath(built.indexPath), true, 1}, 7);
    EXPECT_EQ(loose.lookup, StoredEntryLookup::Found);
    EXPECT_EQ(loose.entry.length, std::filesystem::file_size(built.indexPath));

    // Without a stored entry neither command asks for a file.
    const content::LocatedEntry missing = content::LocateStoredEntry(archiveIndex, file, 1);
    // Both commands refuse before any dialog, each showing one box; the first box names the
    // missing data file's path.
    EXPECT_EQ(content::ExportDataBlock(missing, prompts, lastExt), DataBlockCommandResult::Refused);
    EXPECT_EQ(content::ImportDataBlock(missing, file, 1, prompts), DataBlockCommandResult::Refused);
    EXPECT_TRUE(prompts.saved.empty() && prompts.opened.empty());
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].text, "文件读取失败！\n " + built.dataPath.string());
}

}  // namespace
