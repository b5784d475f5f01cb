/*
 * Tests the profile file reader and writer and the workbench settings built on them. The
 * ProfileFile tests drive ReadProfileString and WriteProfileString on a scratch file. They check
 * that lookups ignore case, that a write changes only the one key it sets, and that byte-order
 * marks and lines in mixed encodings survive. The SettingsFile fixture resets the workbench
 * globals and translation, then uses LocateSettingsFile to point g_strIniPath into the scratch
 * program folder. Write and Read edit that file directly, so each test lays out the file before
 * calling the settings function under test.
 */
#include "workbench/core/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "tests/support/new_line.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/language_commands.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace {

// Plain byte copies with no change of encoding, so tests control the exact bytes of the file.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class SettingsFile : public ::testing::Test {
  protected:
    SettingsFile() {
        workbench::ResetWorkbenchGlobals();
        workbench::ResetTranslationForTests();
        // folder is constructed before this body runs and the globals are reset just above, so the
        // path found here lies in the scratch program folder that Write and Read use.
        workbench::LocateSettingsFile();
    }
    ~SettingsFile() override { workbench::ResetWorkbenchGlobals(); }
    void Write(const std::string& text) { testsupport::WriteFileBytes(workbench::g_strIniPath, Bytes(text)); }
    std::string Read() { return Text(testsupport::ReadFileBytes(workbench::g_strIniPath)); }

    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink messages;
};

}  // namespace

TEST(ProfileFile, ReadsSectionsAndKeysWithoutRegardToCase) {
    testsupport::ScratchFolder folder;
    const auto file = folder / "a.ini";
    // A file that does not exist yet yields the default.
    EXPECT_EQ(platform::ReadProfileString(file, "S", "k", "dflt"), "dflt");
    testsupport::WriteFileBytes(
        file, Bytes("; note\r\n[other]\r\nkey=no\r\n[Game]\r\n  Key =  C:\\Games\\X\\  \r\n"));
    // Section and key match regardless of case, and the spaces around the key and the value are
    // trimmed, while the trailing backslash of the value is kept.
    EXPECT_EQ(platform::ReadProfileString(file, "game", "KEY", ""), "C:\\Games\\X\\");
    EXPECT_EQ(platform::ReadProfileString(file, "game", "missing", "d"), "d");
    EXPECT_EQ(platform::ReadProfileString(file, "absent", "key", "d"), "d");
}

TEST(ProfileFile, WritesKeepEveryOtherLine) {
    testsupport::ScratchFolder folder;
    const auto file = folder / "a.ini";
    ASSERT_TRUE(platform::WriteProfileString(file, "GamePath", "PATH_Zerv", "/games/grv"));
    const std::string& nl = testsupport::kNewLine;
    // A new file gets the section and the key, each followed by the platform's line ending.
    EXPECT_EQ(Text(testsupport::ReadFileBytes(file)), "[GamePath]" + nl + "PATH_Zerv=/games/grv" + nl);

    testsupport::WriteFileBytes(file, Bytes("[A]\r\nx=1\r\n; keep me\r\n\r\n[B]\r\ny=2\r\n"));
    // A new key goes after the last line of its section that is not blank, so it follows the
    // comment and the blank line stays before [B].
    ASSERT_TRUE(platform::WriteProfileString(file, "a", "z", "3"));
    // An existing key is replaced, taking the letter case of the write; a missing section is
    // appended at the end, using the file's own CRLF endings.
    ASSERT_TRUE(platform::WriteProfileString(file, "B", "Y", "4"));
    ASSERT_TRUE(platform::WriteProfileString(file, "C", "w", "5"));
    EXPECT_EQ(Text(testsupport::ReadFileBytes(file)),
              "[A]\r\nx=1\r\n; keep me\r\nz=3\r\n\r\n[B]\r\nY=4\r\n[C]\r\nw=5\r\n");
}

// A write keeps the byte-order mark: dropping it would turn the text behind it, here a second
// mark and a line that is no section while the mark stands before it, into a section.
TEST(ProfileFile, WritesKeepTheByteOrderMarkAndSoTheMeaningOfTheLinesBehindIt) {
    testsupport::ScratchFolder folder;
    const auto file = folder / "a.ini";
    const std::string mark = "\xEF\xBB\xBF";
    const std::pair<std::string, std::string> cases[] = {
        {mark + mark + "[S]\nk=old\n", mark + mark + "[S]\nk=old\n[S]\nk=new\n"},
        {mark + "[S]\nk=old\n", mark + "[S]\nk=new\n"},
    };
    // Each case also reads the value back, so the line the write adds must be the one the reader
    // finds.
    for (const auto& [before, after] : cases) {
        testsupport::WriteFileBytes(file, Bytes(before));
        ASSERT_TRUE(platform::WriteProfileString(file, "S", "k", "new"));
        EXPECT_EQ(platform::ReadProfileString(file, "S", "k", ""), "new");
        EXPECT_EQ(Text(testsupport::ReadFileBytes(file)), after);
    }
}

TEST(ProfileFile, ReadsFilesInTheChineseCodePage) {
    testsupport::ScratchFolder folder;
    const auto file = folder / "a.ini";
    testsupport::WriteFileBytes(file,
                                Bytes("[GamePath]\nPATH_Zerv=D:\\\xD3\xCE\xCF\xB7\n"));  // "游戏" in GBK
    EXPECT_EQ(platform::ReadProfileString(file, "GamePath", "PATH_Zerv", ""), "D:\\游戏");
}

// Each line is read in its own encoding, so a write keeps every other line's bytes and reading.
TEST(ProfileFile, AWriteNeverChangesHowAnotherLineReads) {
    testsupport::ScratchFolder folder;
    const auto file = folder / "a.ini";
    struct Case {
        std::string before;
        std::string written;  // the GamePath value written into [Quarnel]
        std::string after;
        std::string last;  // how [Paths] Last reads before and after
    };
    const Case cases[] = {
        // Neither UTF-8 nor code page 936 as a whole; code page 936 once GamePath is replaced.
        {"[Quarnel]\nGamePatrnel]\nGamePath=\xE6\x96\x87=0\n[Paths]\nLast=\xAF" "x\n", "D:/Games/GRENVALD 2",
         "[Quarnel]\nGamePatrnel]\nGamePath=D:/Games/GRENVALD 2\n[Paths]\nLast=\xAF" "x\n", "痻"},
        // A code page 936 file given a UTF-8 value: both read as they were written.
        {"[Paths]\r\nLast=\xCE\xC4\xBC\xFE\r\n[Quarnel]\nGamePath=/old", "D:\\游戏",
         "[Paths]\r\nLast=\xCE\xC4\xBC\xFE\r\n[Quarnel]\nGamePath=D:\\游戏\r\n", "文件"},
    };
    for (const Case& c : cases) {
        testsupport::WriteFileBytes(file, Bytes(c.before));
        // Last is read before the write and again after it; its bytes are kept exactly, and its
        // reading must not change.
        EXPECT_EQ(platform::ReadProfileString(file, "Paths", "Last", ""), c.last);
        ASSERT_TRUE(platform::WriteProfileString(file, "Quarnel", "GamePath", c.written));
        EXPECT_EQ(Text(testsupport::ReadFileBytes(file)), c.after);
        EXPECT_EQ(platform::ReadProfileString(file, "Quarnel", "GamePath", ""), c.written);
        EXPECT_EQ(platform::ReadProfileString(file, "Paths", "Last", ""), c.last);
    }
}

TEST(ProfileFile, AFileThatCannotBeReadIsNotReplaced) {
    testsupport::ScratchFolder folder;
    const auto file = folder / "a.ini";
    std::filesystem::create_directory(file);  // there, but not a readable file
    // The write fails and leaves the directory in place rather than putting a file over it.
    EXPECT_FALSE(platform::WriteProfileString(file, "S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(SettingsFile, OnlyExactlyTwoSelectsEnglish) {
    EXPECT_FALSE(workbench::SettingsSelectEnglish());  // no file
    struct Case {
        const char* value;
        bool english;
    };
    // Spaces around 2 are trimmed, but a leading zero, trailing text, another number, a word or an
    // empty value all leave the choice off.
    for (const Case& c : {Case{"2", true}, Case{" 2 ", true}, Case{"02", false}, Case{"2 x", false},
                          Case{"English", false}, Case{"1", false}, Case{"", false}}) {
        Write(std::string("[LANGUAGE]\nSelect=") + c.value + "\n");
        EXPECT_EQ(workbench::SettingsSelectEnglish(), c.english) << c.value;
    }
}

TEST_F(SettingsFile, OpenCommandOptionsAreRaisedAndNeverLowered) {
    // With no file the game path is empty, logging stays off and the pack mode keeps its default
    // of 2.
    EXPECT_EQ(workbench::ReadOpenCommandSettings(), "");
    EXPECT_FALSE(workbench::g_bLogOut);
    EXPECT_EQ(workbench::g_nPackMode, 2u);

    // LOGOUT=1 turns logging on, ImportMode=01 leaves raw import off, and PackMode=1 yields a pack
    // mode of 0.
    Write("[GamePath]\nPATH_Zerv=/games/grv/\n[TOOLSET]\nLOGOUT=1\nImportMode=01\nPackMode=1\n");
    EXPECT_EQ(workbench::ReadOpenCommandSettings(), "/games/grv/");
    EXPECT_TRUE(workbench::g_bLogOut);
    EXPECT_FALSE(workbench::g_bImportRaw);
    EXPECT_EQ(workbench::g_nPackMode, 0u);

    // The second file has no game path and turns raw import on, but logging stays on and the pack
    // mode stays 0 despite the values written.
    Write("[TOOLSET]\nLOGOUT=0\nImportMode=1\nPackMode=0\n");
    EXPECT_EQ(workbench::ReadOpenCommandSettings(), "");
    EXPECT_TRUE(workbench::g_bLogOut);
    EXPECT_TRUE(workbench::g_bImportRaw);
    EXPECT_EQ(workbench::g_nPackMode, 0u);
}

TEST_F(SettingsFile, TheGamePathIsStoredAsObtained) {
    // The trailing slash is kept on the way back.
    ASSERT_TRUE(workbench::StoreGamePath("/games/grv/"));
    EXPECT_EQ(workbench::ReadOpenCommandSettings(), "/games/grv/");
}

TEST_F(SettingsFile, LanguageCommandsStoreTheChoiceAndShowTheirNotices) {
    Write("[GamePath]\nPATH_Zerv=/g\n");
    // Appends Select=2 under a new [LANGUAGE] section after the existing lines and sets the menu
    // check marks.
    workbench::OnLanguageEnglish();
    EXPECT_TRUE(workbench::g_bEnglish);
    EXPECT_TRUE(workbench::LanguageEnglishChecked());
    EXPECT_FALSE(workbench::LanguageChineseChecked());
    EXPECT_TRUE(workbench::SettingsSelectEnglish());
    EXPECT_EQ(Read(), "[GamePath]\nPATH_Zerv=/g\n[LANGUAGE]\nSelect=2\n");

    workbench::OnLanguageEnglish();  // again, though already in effect
    workbench::OnLanguageChinese();
    EXPECT_FALSE(workbench::g_bEnglish);
    EXPECT_FALSE(workbench::SettingsSelectEnglish());

    // Three calls give three notices: repeating English when it is already in effect still shows
    // one.
    ASSERT_EQ(messages.shown.size(), 3u);
    for (const platform::Message& shown : messages.shown) {
        EXPECT_EQ(shown.form, platform::MessageForm::Plain);
        EXPECT_EQ(shown.caption, "Warning!");
    }
    EXPECT_EQ(messages.shown[0].text, "Restart the tool to allow language changes take effect.");
    EXPECT_EQ(messages.shown[2].text, "*你需要重新启动工具让语言变动生效。");
}

TEST_F(SettingsFile, ALanguageChoiceThatCannotBeStoredSaysSo) {
    // A directory where the file should be makes the store fail; the language still switches in
    // memory, and a second message in the Application form follows the restart notice.
    std::filesystem::create_directory(workbench::g_strIniPath);  // in the way of the file
    workbench::OnLanguageEnglish();
    EXPECT_TRUE(workbench::g_bEnglish);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "Restart the tool to allow language changes take effect.");
    EXPECT_EQ(messages.shown[1].form, platform::MessageForm::Application);
}
