/*
 * Tests saving and reverting edits, both on the fixture archive and on a single loose pack file.
 * An edit reaches the save either as a temporary pack left by LeavePack or only in the current
 * in-memory pack. Each test then checks the SaveResult, the busy flag, the messages shown, which
 * temporary packs remain, and the archive's bytes or decoded sounds. Failures are forced with a
 * write budget or a missing index, and a second save afterwards shows that the edits were kept.
 * Temporary pack folders claimed for another data file show which packs save and revert may touch.
 */
#include <gtest/gtest.h>

#include "platform/path_text.h"
#include "tests/content/save_revert_support.h"

namespace {

using fixtures::Bytes;
using namespace frametest;
using content::AfterSave;
using content::RevertResult;

// The parameter is the pack mode handed to SaveEdits: 0 or 2, as the instantiation below gives.
struct SaveModeTest : ArchiveFixture, ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SaveModeTest, SavingPutsEveryEditIntoTheArchiveAndDeletesTheTemporaryPacks) {
    // Pack 3 was edited and left; pack 2 holds an edit only in memory.
    LoadPack(kZp1Pack);
    ImportNewSound(kZp1Pack);
    LeavePack(kZp1Pack);
    LoadPack(kPlainPack);
    ImportNewSound(kPlainPack);
    // Read before the save, so the packs that were not edited can be shown unchanged by it.
    const std::vector<Bytes> before = Entries();

    const content::SaveResult result = Save(kPlainPack, kSoundFrame, GetParam());
    EXPECT_TRUE(result.saved);
    // Even a successful save asks the view to reopen, at the same pack and frame that were passed
    // in.
    EXPECT_EQ(result.next, AfterSave::Reopen);
    EXPECT_EQ(result.position.pack, kPlainPack);
    EXPECT_EQ(result.position.frame, kSoundFrame);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(TempPack(kPlainPack)));
    EXPECT_FALSE(std::filesystem::exists(TempPack(kZp1Pack)));

    const std::vector<Bytes> after = Entries();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(SoundOfPack(kPlainPack), newOgg);
    EXPECT_EQ(SoundOfPack(kZp1Pack), newOgg);
    // After the save, pack 3 is still stored zp1-compressed, in either mode.
    EXPECT_EQ(std::string(after[2].begin(), after[2].begin() + 3), "zp1");
}

INSTANTIATE_TEST_SUITE_P(BothRebuildModes, SaveModeTest, ::testing::Values(0u, 2u));

TEST_F(ArchiveFixture, SavingWithoutAnyEditLeavesTheArchiveAsItWas) {
    LoadPack(kPlainPack);
    // A save with nothing modified still reports success and leaves every decoded entry as it was.
    EXPECT_TRUE(Save(kPlainPack, 1).saved);
    EXPECT_EQ(Entries(), originalEntries);
    EXPECT_EQ(SoundOfPack(kPlainPack), ogg);
}

TEST_F(ArchiveFixture, AFailedRebuildKeepsTheEditsAndASecondSaveSucceeds) {
    LoadPack(kPlainPack);
    ImportNewSound(kPlainPack);
    LeavePack(kPlainPack);
    const Bytes tempPack = testsupport::ReadFileBytes(TempPack(kPlainPack));

    // The edit already sits in a temporary pack, so with 100 bytes allowed it is the rebuild that
    // fails; the index, the entries and the temporary pack must keep their bytes.
    platform::SetWriteBudgetForTests(100);
    const content::SaveResult failed = Save(kPlainPack, kSoundFrame);
    platform::SetWriteBudgetForTests(std::nullopt);
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.next, AfterSave::Reopen);
    EXPECT_FALSE(busy);
    EXPECT_FALSE(sink.shown.empty());
    EXPECT_EQ(testsupport::ReadFileBytes(TempPack(kPlainPack)), tempPack);
    EXPECT_EQ(testsupport::ReadFileBytes(built.indexPath), originalIndex);
    EXPECT_EQ(Entries(), originalEntries);

    // The view reopens: the pack comes from its temporary pack again.
    ASSERT_TRUE(archiveIndex.Load(file.dataFilePath));
    LoadPack(kPlainPack);
    EXPECT_TRUE(Save(kPlainPack, kSoundFrame).saved);
    EXPECT_FALSE(std::filesystem::exists(TempPack(kPlainPack)));
    EXPECT_EQ(SoundOfPack(kPlainPack), newOgg);
}

TEST_F(ArchiveFixture, ACurrentPackThatCannotBeWrittenStaysInMemoryWithItsEdit) {
    LoadPack(kPlainPack);
    ImportNewSound(kPlainPack);
    // With no byte allowed, even the current pack cannot be written to a temporary pack. The save
    // therefore gives KeepCurrentPack, leaves no temporary pack file and leaves the archive
    // untouched, and the tree stays marked modified.
    platform::SetWriteBudgetForTests(0);
    const content::SaveResult failed = Save(kPlainPack, kSoundFrame);
    platform::SetWriteBudgetForTests(std::nullopt);
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.next, AfterSave::KeepCurrentPack);
    EXPECT_FALSE(busy);
    EXPECT_FALSE(sink.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(TempPack(kPlainPack)));
    EXPECT_EQ(testsupport::ReadFileBytes(built.indexPath), originalIndex);
    EXPECT_EQ(testsupport::ReadFileBytes(built.dataPath), originalData);
    EXPECT_TRUE(curPack.root.modified);

    // The edit is still in memory, and a later save without the budget writes it.
    const engine::PackNode* node = curPack.Resolve(curPack.frames.at(kSoundFrame - 1));
    EXPECT_EQ(content::UnwrapSoundStream(std::span(node->data).first(node->size)), newOgg);
    EXPECT_TRUE(Save(kPlainPack, kSoundFrame).saved);
    EXPECT_EQ(SoundOfPack(kPlainPack), newOgg);
}

TEST_F(ArchiveFixture, BusyIsRaisedWhileTheArchiveIsRebuilt) {
    LoadPack(kPlainPack);
    ImportNewSound(kPlainPack);
    // Records, for each message shown, whether busy was raised at that moment; it is the message
    // sink while it exists.
    struct BusyProbe final : platform::MessageSink {
        explicit BusyProbe(std::atomic<bool>& flag) : busy(flag) { platform::SetMessageSink(this); }
        ~BusyProbe() override { platform::SetMessageSink(nullptr); }
        platform::MessageAnswer Show(const platform::Message&) override {
            busyWhenAsked.push_back(busy);
            return platform::MessageAnswer::Ok;
        }
        std::atomic<bool>& busy;
        std::vector<bool> busyWhenAsked;
    };
    LeavePack(kPlainPack);
    // Made after LeavePack, so it records only the messages shown by the save.
    BusyProbe probe(busy);
    std::filesystem::remove(built.indexPath);  // the rebuild reports the missing index
    EXPECT_FALSE(Save(kPlainPack, kSoundFrame).saved);
    // The single report of the missing index came while busy was raised; afterwards busy is
    // lowered and the temporary pack is kept.
    ASSERT_EQ(probe.busyWhenAsked.size(), 1u);
    EXPECT_TRUE(probe.busyWhenAsked[0]);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(std::filesystem::exists(TempPack(kPlainPack)));
}

TEST_F(ArchiveFixture, AFolderLeftEmptyByAnotherDataFileIsTakenOverBySave) {
    // The folder is claimed for a data file elsewhere but holds no pack, so the save takes it
    // over, succeeds and shows no message.
    ASSERT_TRUE(engine::ClaimTempPackFolder(engine::TempPackFolder(file.dataFileName),
                                            (game / "elsewhere" / "LINKDATA.IDX").string()));
    LoadPack(kPlainPack);
    ImportNewSound(kPlainPack);
    EXPECT_TRUE(Save(kPlainPack, kSoundFrame).saved);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(SoundOfPack(kPlainPack), newOgg);
}

TEST_F(ArchiveFixture, ATemporaryPackFolderOfAnotherDataFileIsNotWrittenInto) {
    const auto folder = engine::TempPackFolder(file.dataFileName);
    const std::string elsewhere = (game / "elsewhere" / "LINKDATA.IDX").string();
    ASSERT_TRUE(engine::ClaimTempPackFolder(folder, elsewhere));
    const fixtures::Bytes othersEdit = fixtures::PatternBytes(40, 9);
    // Slot 0, the temporary pack of pack 1, written under the other data file's claim.
    testsupport::WriteFileBytes(engine::TempPackPath(folder, 0), othersEdit);
    LoadPack(kPlainPack);
    ImportNewSound(kPlainPack);
    const content::SaveResult failed = Save(kPlainPack, kSoundFrame);
    EXPECT_FALSE(failed.saved);
    // The save refuses that folder. It writes nothing, keeps the pack modified in memory and shows
    // one message that names the other data file.
    EXPECT_EQ(failed.next, AfterSave::KeepCurrentPack);
    EXPECT_FALSE(std::filesystem::exists(TempPack(kPlainPack)));
    EXPECT_EQ(testsupport::ReadFileBytes(built.indexPath), originalIndex);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "临时数据包文件夹保存着另一个数据文件的修改，未使用：\r\n" + elsewhere +
                                      "\r\n请先打开该数据文件，保存或撤销这些修改。");
    EXPECT_TRUE(curPack.root.modified);
    // The other data file's temporary pack keeps its bytes.
    EXPECT_EQ(testsupport::ReadFileBytes(engine::TempPackPath(folder, 0)), othersEdit);
}

TEST_F(ArchiveFixture, RevertDiscardsEveryTemporaryPackAndTheArchiveStaysByteForByte) {
    LoadPack(kZp1Pack);
    ImportNewSound(kZp1Pack);
    LeavePack(kZp1Pack);
    LoadPack(kPlainPack);
    ImportNewSound(kPlainPack);

    int asked = 0;
    // The confirmation callback counts its calls and agrees; it is asked exactly once.
    EXPECT_EQ(content::RevertEdits(file, [&] { return ++asked, true; }), RevertResult::Reverted);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::filesystem::exists(TempPack(kZp1Pack)));
    EXPECT_EQ(testsupport::ReadFileBytes(built.indexPath), originalIndex);
    EXPECT_EQ(testsupport::ReadFileBytes(built.dataPath), originalData);
    // Pack 2's edit was only in memory, and SoundOfPack reloads from the archive, so both packs
    // read the original sound.
    EXPECT_EQ(SoundOfPack(kPlainPack), ogg);
    EXPECT_EQ(SoundOfPack(kZp1Pack), ogg);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(ArchiveFixture, RevertThatIsNotConfirmedKeepsEverything) {
    LoadPack(kPlainPack);
    ImportNewSound(kPlainPack);
    LeavePack(kPlainPack);
    // A callback that answers no gives Cancelled and deletes nothing.
    EXPECT_EQ(content::RevertEdits(file, [] { return false; }), RevertResult::Cancelled);
    EXPECT_TRUE(std::filesystem::exists(TempPack(kPlainPack)));
}

TEST_F(ArchiveFixture, RevertLeavesThePacksOfAnotherDataFileAlone) {
    const auto folder = engine::TempPackFolder(file.dataFileName);
    ASSERT_TRUE(engine::ClaimTempPackFolder(folder, (game / "elsewhere" / "LINKDATA.IDX").string()));
    testsupport::WriteFileBytes(TempPack(kPlainPack), fixtures::PatternBytes(40, 9));
    // Without a callback the revert goes ahead and reports Reverted, yet the temporary pack under
    // another data file's claim stays.
    EXPECT_EQ(content::RevertEdits(file, {}), RevertResult::Reverted);
    EXPECT_TRUE(std::filesystem::exists(TempPack(kPlainPack)));
}

// A single loose file that holds the sample pack, opened as a data file of one pack, so its only
// temporary pack is slot 0.
struct LooseFileTest : ::testing::Test {
    void SetUp() override {
        testsupport::WriteFileBytes(looseFile, SamplePack(Scrambled(fixtures::EncodeOggVorbis({}))));
        testsupport::WriteFileBytes(program / "new.ogg", newOgg);
        file = {"voice.bin", looseFile.string(), true, 1};
        Load(looseFile);
    }
    void TearDown() override { platform::SetWriteBudgetForTests(std::nullopt); }
    void Load(const std::filesystem::path& path) {
        curPack = engine::CPackTree();
        // The whole file is the root, from offset 0.
        ASSERT_TRUE(curPack.LoadRoot(path, 0, static_cast<std::uint32_t>(std::filesystem::file_size(path)),
                                     engine::ByteOrder::Little));
    }
    std::filesystem::path TempPack() const {
        return engine::TempPackPath(engine::TempPackFolder(file.dataFileName), 0);
    }
    content::SaveResult Save() {
        return content::SaveEdits(curPack, archiveIndex, file, {1, kSoundFrame}, 2, busy);
    }
    void ImportNewSound() {
        prompts.answers.push_back(program / "new.ogg");
        ASSERT_EQ(content::ImportFrame(curPack, {kSoundFrame, 1}, false, prompts, memory),
                  content::FrameTransferResult::Done);
    }
    Bytes LoadedSound() {
        const engine::PackNode* node = curPack.Resolve(curPack.frames.at(kSoundFrame - 1));
        const engine::Expected<Bytes> ogg =
            content::UnwrapSoundStream(std::span(node->data).first(node->size));
        return ogg ? *ogg : Bytes{};
    }

    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder game;
    testsupport::RecordingMessageSink sink;
    ScriptedFilePrompts prompts;
    content::FrameTransferMemory memory;
    content::OpenDataFile file;
    std::filesystem::path looseFile = game / "voice.bin";
    engine::CArchiveIndex archiveIndex;
    engine::CPackTree curPack;
    Bytes newOgg = fixtures::EncodeOggVorbis({1, 22050, 1000, 550.0f});
    std::atomic<bool> busy{false};
};

TEST_F(LooseFileTest, SavingReplacesTheFileByItsTemporaryPack) {
    ImportNewSound();
    const content::SaveResult result = Save();
    EXPECT_TRUE(result.saved);
    // Once its bytes have replaced the file, the temporary pack is gone; reading the file again
    // shows the new sound.
    EXPECT_FALSE(std::filesystem::exists(TempPack()));
    EXPECT_TRUE(sink.shown.empty());
    Load(looseFile);
    EXPECT_EQ(LoadedSound(), newOgg);
}

TEST_F(LooseFileTest, AFailedReplacementKeepsTheFileAndTheTemporaryPack) {
    const Bytes original = testsupport::ReadFileBytes(looseFile);
    ImportNewSound();
    // As the view leaves a modified pack: claim the folder, write the temporary pack, then read
    // the pack back from it.
    ASSERT_TRUE(engine::ClaimTempPackFolder(engine::TempPackFolder(file.dataFileName), file.dataFilePath));
    ASSERT_TRUE(curPack.SaveToFile(TempPack()));
    const Bytes tempPack = testsupport::ReadFileBytes(TempPack());
    Load(TempPack());

    // Ten bytes are too few to replace the file. The file and the temporary pack therefore keep
    // their bytes, and one message names the file.
    platform::SetWriteBudgetForTests(10);
    EXPECT_FALSE(Save().saved);
    platform::SetWriteBudgetForTests(std::nullopt);
    EXPECT_EQ(testsupport::ReadFileBytes(looseFile), original);
    EXPECT_EQ(testsupport::ReadFileBytes(TempPack()), tempPack);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text,
              "数据文件保存失败！修改仍保留在临时数据包中，可以再次保存。\n" + looseFile.string());

    // Retried without a budget, the file becomes byte for byte the temporary pack, which is then
    // deleted.
    EXPECT_TRUE(Save().saved);
    EXPECT_EQ(testsupport::ReadFileBytes(looseFile), tempPack);
    EXPECT_FALSE(std::filesystem::exists(TempPack()));
}

}  // namespace
