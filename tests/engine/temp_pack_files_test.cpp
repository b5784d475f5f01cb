/*
 * Tests the names of temporary pack files, where their folder lies below the program folder, and
 * what a marker file in that folder decides. DeleteTempPacks removes packs below a count and keeps
 * the marker and other files. ClaimTempPackFolder writes the claiming data file's path into the
 * marker, OwnerOfTempPackFolder compares the marker with a given path, and HoldsTempPacks decides
 * whether another file's claim still stands.
 */
#include <gtest/gtest.h>

#include "engine/temp_packs.h"
#include "platform/path_text.h"
#include "tests/fixtures/fixture_bytes.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace engine;

TEST(TempPackFiles, AreNamedByTheZeroBasedEntryNumberInTheDataFilesFolder) {
    // While it lives, the scratch folder is the program folder, so TempPackFolder resolves below
    // it.
    testsupport::ScratchProgramFolder program;
    const std::filesystem::path folder = TempPackFolder("LINKDATA.IDX");
    EXPECT_EQ(folder, program / "temppacks" / "LINKDATA.IDX");
    // Entry numbers are written in decimal, padded to at least eight digits; 123456789 has nine
    // and is kept whole.
    EXPECT_EQ(TempPackPath(folder, 0).filename(), "00000000.sbd");
    EXPECT_EQ(TempPackPath(folder, 6).filename(), "00000006.sbd");
    EXPECT_EQ(TempPackPath(folder, 123456789).filename(), "123456789.sbd");
    // A non-ASCII data file name goes through PathFromUtf8, so the folder name keeps its
    // characters.
    EXPECT_EQ(TempPackFolder("场景.bin"), program / "temppacks" / platform::PathFromUtf8("场景.bin"));
}

TEST(TempPackFiles, DeletingThemKeepsTheMarkerAndOtherFiles) {
    testsupport::ScratchProgramFolder program;
    const std::filesystem::path folder = TempPackFolder("LINKDATA.IDX");
    const std::string owner = platform::Utf8FromPath(program / "game" / "LINKDATA.IDX");
    ASSERT_TRUE(ClaimTempPackFolder(folder, owner));
    for (std::uint64_t i : {0u, 2u, 5u})
        testsupport::WriteFileBytes(TempPackPath(folder, i), fixtures::PatternBytes(10, 1));
    // A count of 5 deletes packs 0 to 4 only.
    EXPECT_TRUE(DeleteTempPacks(folder, 5));
    EXPECT_FALSE(std::filesystem::exists(TempPackPath(folder, 0)));
    EXPECT_FALSE(std::filesystem::exists(TempPackPath(folder, 2)));
    EXPECT_TRUE(std::filesystem::exists(TempPackPath(folder, 5)));  // beyond the pack count
    // The marker survives the deletion, so ownership still answers DataFile; a path that differs
    // by one character is OtherFile, and a folder without a marker is Nobody.
    EXPECT_EQ(OwnerOfTempPackFolder(folder, owner), TempPackFolderOwner::DataFile);
    EXPECT_EQ(OwnerOfTempPackFolder(folder, owner + "x"), TempPackFolderOwner::OtherFile);
    EXPECT_EQ(OwnerOfTempPackFolder(program / "nothing", owner), TempPackFolderOwner::Nobody);
}

// A folder left behind by another data file holds no edit once its temporary packs are gone:
// the file now open takes it over, until it holds packs of its own.
TEST(TempPackFiles, AFolderWithoutTemporaryPacksIsClaimedForTheFileNowOpen) {
    testsupport::ScratchProgramFolder program;
    const std::filesystem::path folder = TempPackFolder("LINKDATA.IDX");
    const std::string first = platform::Utf8FromPath(program / "game" / "LINKDATA.IDX");
    const std::string second = platform::Utf8FromPath(program / "other game" / "LINKDATA.IDX");
    ASSERT_TRUE(ClaimTempPackFolder(folder, first));
    testsupport::WriteFileBytes(folder / "notes.txt", fixtures::PatternBytes(10, 1));
    // A seven-digit name is not a pack name, so this file and notes.txt together still leave
    // HoldsTempPacks false.
    testsupport::WriteFileBytes(folder / "0000001.sbd", fixtures::PatternBytes(10, 1));  // seven digits
    EXPECT_FALSE(HoldsTempPacks(folder));
    // With no packs left, the first file's marker counts for nothing: the second file sees Nobody
    // and may claim.
    EXPECT_EQ(OwnerOfTempPackFolder(folder, second), TempPackFolderOwner::Nobody);
    ASSERT_TRUE(ClaimTempPackFolder(folder, second));
    // The marker holds the claimant's UTF-8 path as its only bytes, with no terminator or line
    // end.
    EXPECT_EQ(testsupport::ReadFileBytes(folder / kTempPackMarkerName),
              fixtures::Bytes(second.begin(), second.end()));
    EXPECT_EQ(OwnerOfTempPackFolder(folder, second), TempPackFolderOwner::DataFile);

    // Once pack 3 exists, the second file's claim holds against the first: the first sees
    // OtherFile, its claim fails, and the second stays owner.
    testsupport::WriteFileBytes(TempPackPath(folder, 3), fixtures::PatternBytes(10, 2));
    EXPECT_TRUE(HoldsTempPacks(folder));
    EXPECT_EQ(OwnerOfTempPackFolder(folder, first), TempPackFolderOwner::OtherFile);
    EXPECT_FALSE(ClaimTempPackFolder(folder, first));
    EXPECT_EQ(OwnerOfTempPackFolder(folder, second), TempPackFolderOwner::DataFile);
}

}  // namespace
