/*
 * Checks the program's resource tables: the built-in set's menus, accelerators and pictures, the
 * comparison a language set must pass against the built-in one, and the switch to the English
 * module copied from the build output. Which set is active is process-wide state that
 * UseEnglishResourceModule changes, so tests that load the module run in a scratch program folder
 * and reset the selection before and after. Recursive helpers walk menu trees to gather commands,
 * shortcut texts and mnemonics, which the tests compare across the built-in and English sets.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/resource_model.h"
#include "resources/resource_parity.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/resource_selection.h"

using namespace resources;

namespace {

// A program folder holding a copy of the English module as the build made it.
class EnglishModuleFolder : public ::testing::Test {
  protected:
    // Resetting at both ends keeps a module loaded by one test from becoming the next test's
    // active set.
    EnglishModuleFolder() { workbench::ResetResourceSelectionForTests(); }
    ~EnglishModuleFolder() override { workbench::ResetResourceSelectionForTests(); }

    void CopyBuiltModule() {
        // The Plugins directory is created first so the copy into the module path has a folder to
        // land in.
        std::filesystem::create_directories(folder / "Plugins");
        // Copies the module from QUARNEL_PLUGINS_DIR, under the same file name, to the place the
        // workbench looks for it.
        std::filesystem::copy_file(std::filesystem::path(QUARNEL_PLUGINS_DIR) / workbench::EnglishModulePath().filename(),
                                   workbench::EnglishModulePath());
    }

    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink messages;
};

// A multiset, so a command placed twice counts twice; children are walked whatever the entry's
// kind, so popups nested inside popups are included.
void CollectCommands(std::span<const MenuEntry> entries, std::multiset<std::uint32_t>& commands) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntryKind::Command) commands.insert(entry.command);
        CollectCommands(entry.children, commands);
    }
}

// Keys other than Home and End are printed as their own character, so a key code equal to 'C'
// gives "C".
std::string KeyName(std::uint16_t key) {
    if (key == kKeyHome) return "Home";
    if (key == kKeyEnd) return "End";
    return std::string(1, static_cast<char>(key));
}

// The shortcut a menu text shows after its tab, by command.
void CollectShortcuts(std::span<const MenuEntry> entries, std::map<std::uint32_t, std::string>& shortcuts) {
    for (const MenuEntry& entry : entries) {
        const std::string text = entry.text;
        const std::size_t tab = text.find('\t');
        // Only command entries whose text has a tab count; for example, a text of "&Next\tCtrl+V"
        // stores "Ctrl+V" under its command.
        if (entry.kind == MenuEntryKind::Command && tab != std::string::npos)
            shortcuts[entry.command] = text.substr(tab + 1);
        CollectShortcuts(entry.children, shortcuts);
    }
}

// The letter after the "&" of a menu text, in lower case; 0 when it has none.
char Mnemonic(const char* text) {
    // Only the first & counts; when & is the last character, mark[1] is the terminating zero,
    // which also gives 0.
    const char* mark = std::strchr(text, '&');
    return mark == nullptr ? 0 : static_cast<char>(std::tolower(static_cast<unsigned char>(mark[1])));
}

// Each popup's own items have mnemonics no other item of it shares, and none in brackets.
void ExpectEnglishMnemonics(std::span<const MenuEntry> entries, const std::string& popup) {
    // The set belongs to one popup level, so a letter may recur inside a nested popup; a repeat
    // within one level makes the insert fail.
    std::set<char> used;
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntryKind::Separator) continue;
        EXPECT_EQ(std::strstr(entry.text, "(&"), nullptr) << entry.text;
        const char mnemonic = Mnemonic(entry.text);
        if (mnemonic != 0) {
            EXPECT_TRUE(used.insert(mnemonic).second) << popup << ": " << entry.text;
        }
        // A nested popup is checked with its own fresh set and is named by its own text in failure
        // output.
        if (entry.kind == MenuEntryKind::Popup) ExpectEnglishMnemonics(entry.children, entry.text);
    }
}

}  // namespace

TEST(Resources, MainMenuAndContextMenuHoldTheirCommands) {
    const ResourceSet& set = BuiltInResourceSet();
    const MenuDef* main = FindMenu(set, menu::kMain);
    const MenuDef* context = FindMenu(set, menu::kContext);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(main->popups.size(), 5u);
    ASSERT_EQ(context->popups.size(), 1u);
    EXPECT_STREQ(context->popups[0].text, "浏览(&V)");
    ASSERT_EQ(context->popups[0].children.size(), 17u);
    // std::equal walks the main menu's second popup against the context popup, comparing command
    // and text; it relies on the context popup having at least as many entries, which the
    // assertion of 17 above ensures.
    EXPECT_TRUE(std::equal(main->popups[1].children.begin(), main->popups[1].children.end(),
                           context->popups[0].children.begin(), [](const MenuEntry& a, const MenuEntry& b) {
                               return a.command == b.command && std::string(a.text) == b.text;
                           }));

    std::multiset<std::uint32_t> mainCommands;
    CollectCommands(main->popups, mainCommands);
    // 22 counts every command entry across all five popups, duplicates included.
    EXPECT_EQ(mainCommands.size(), 22u);
    // These three commands exist only in the context menu, so neither the main menu nor the
    // accelerator table may reach them.
    for (std::uint32_t onlyInContext :
         {command::kForceImport, command::kImportDataBlock, command::kExportDataBlock}) {
        EXPECT_EQ(mainCommands.count(onlyInContext), 0u) << onlyInContext;
        for (const AccelDef& accel : FindAcceleratorTable(set, kAcceleratorTable)->entries)
            EXPECT_NE(accel.command, onlyInContext);
    }
}

TEST(Resources, ShortcutTextsOfBothSetsNameTheAcceleratorKeys) {
    const AcceleratorTableDef* table = FindAcceleratorTable(BuiltInResourceSet(), kAcceleratorTable);
    ASSERT_NE(table, nullptr);
    // 13 accelerators, each expected to appear in the menu as Ctrl plus its key.
    ASSERT_EQ(table->entries.size(), 13u);
    std::map<std::uint32_t, std::string> expected;
    for (const AccelDef& accel : table->entries)
        expected[accel.command] = "Ctrl+" + KeyName(accel.virtualKey);
    EXPECT_EQ(expected[command::kPrevFrame], "Ctrl+C");
    EXPECT_EQ(expected[command::kNextFrame], "Ctrl+V");
    EXPECT_EQ(expected[command::kNextPack], "Ctrl+X");
    EXPECT_EQ(expected[command::kPrevPack], "Ctrl+Z");

    // This plain test switches the global active set itself, so it resets the selection by hand,
    // as the fixture does for the others.
    workbench::ResetResourceSelectionForTests();
    testsupport::ScratchProgramFolder folder;
    std::filesystem::create_directories(folder / "Plugins");
    std::filesystem::copy_file(std::filesystem::path(QUARNEL_PLUGINS_DIR) / workbench::EnglishModulePath().filename(),
                               workbench::EnglishModulePath());
    ASSERT_TRUE(workbench::UseEnglishResourceModule());
    // Both the built-in set and the English one must show exactly these shortcut texts, so a
    // translated menu keeps its shortcuts; languageId tags whichever set fails.
    for (const ResourceSet* set : {&BuiltInResourceSet(), &workbench::ActiveResources()}) {
        std::map<std::uint32_t, std::string> shown;
        CollectShortcuts(FindMenu(*set, menu::kMain)->popups, shown);
        EXPECT_EQ(shown, expected) << set->languageId;
    }
    workbench::ResetResourceSelectionForTests();
}

TEST(Resources, PicturesHaveTheirSizes) {
    const ResourceSet& set = BuiltInResourceSet();
    const ImageDef* sound = FindImage(set, image::kSoundPicture);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->kind, ImageKind::RawPixels);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sound->width) * sound->height * 4);
    // Four bytes per pixel, so 518400 bytes fixes the sound picture at 129600 pixels.
    EXPECT_EQ(pixels.size(), 518400u);
    sound->paint(sound->width, sound->height, pixels);
    EXPECT_EQ(pixels[3], 255);  // opaque

    const ImageDef* splash = FindImage(set, image::kSplash);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->width, 800u);
    EXPECT_EQ(splash->height, 600u);
    // Each listed icon must draw something at both sizes; 358 is skipped here and checked below to
    // be absent.
    for (std::uint32_t id : {347u, 348u, 349u, 350u, 351u, 352u, 353u, 354u, 355u, 356u, 357u, 359u, 360u}) {
        const ImageDef* icon = FindImage(set, id);
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(icon->kind, ImageKind::Icon);
        for (std::uint32_t size : {32u, 38u}) {
            std::vector<std::uint8_t> bgra(size * size * 4);
            icon->paint(size, size, bgra);
            // A buffer that is still all zero means the paint drew nothing.
            const bool drawn = std::any_of(bgra.begin(), bgra.end(), [](std::uint8_t b) { return b != 0; });
            EXPECT_TRUE(drawn) << id << " at " << size;
        }
    }
    EXPECT_EQ(FindImage(set, 358), nullptr);
}

TEST(Resources, ALanguageSetMustMatchTheBuiltInOne) {
    const ResourceSet& builtIn = BuiltInResourceSet();
    // An empty string means no mismatch, which comparing the set with itself must give.
    EXPECT_EQ(ResourceSetMismatch(builtIn, builtIn), "");

    ResourceSet fewerDialogs = builtIn;
    // Each copy below differs from the built-in set in exactly one way: one dialog fewer, no
    // menus, no images, a newer ABI version, changed commands, or a changed control id.
    fewerDialogs.dialogs = builtIn.dialogs.first(builtIn.dialogs.size() - 1);
    ResourceSet noMenus = builtIn;
    noMenus.menus = {};
    ResourceSet noPictures = builtIn;
    noPictures.images = {};
    ResourceSet otherVersion = builtIn;
    otherVersion.abiVersion = kResourceAbiVersion + 1;

    // Replaces the last main popup's children with a single Exit entry, which changes the commands
    // while the menu and popup counts stay the same.
    std::vector<MenuEntry> help = {MenuEntry{MenuEntryKind::Command, command::kExit, "x", {}}};
    std::vector<MenuEntry> popups(builtIn.menus[0].popups.begin(), builtIn.menus[0].popups.end());
    popups.back().children = help;
    std::vector<MenuDef> menus(builtIn.menus.begin(), builtIn.menus.end());
    menus[0].popups = popups;
    ResourceSet otherCommand = builtIn;
    otherCommand.menus = menus;

    std::vector<ControlDef> controls(builtIn.dialogs[1].controls.begin(), builtIn.dialogs[1].controls.end());
    // Only the first control of the second dialog gets a new id, so the mismatch has to be found
    // at control level.
    controls[0].id = 1001;
    std::vector<DialogDef> dialogs(builtIn.dialogs.begin(), builtIn.dialogs.end());
    dialogs[1].controls = controls;
    ResourceSet otherControl = builtIn;
    otherControl.dialogs = dialogs;

    for (const ResourceSet* broken :
         {&fewerDialogs, &noMenus, &noPictures, &otherVersion, &otherCommand, &otherControl})
        EXPECT_NE(ResourceSetMismatch(builtIn, *broken), "");
}

TEST_F(EnglishModuleFolder, TheBuiltModuleMatchesAndBecomesTheActiveSet) {
    CopyBuiltModule();
    ASSERT_TRUE(workbench::UseEnglishResourceModule());
    EXPECT_TRUE(workbench::EnglishModuleLoaded());
    const ResourceSet& active = workbench::ActiveResources();
    EXPECT_EQ(active.languageId, kLanguageEnglish);
    EXPECT_STREQ(FindDialog(active, dialog::kNumberEntry)->title, "Enter a number");
    // The accelerators and the sound picture stay the program's own.
    EXPECT_EQ(FindAcceleratorTable(active, kAcceleratorTable), nullptr);
    EXPECT_EQ(FindImage(active, image::kSoundPicture), nullptr);
    EXPECT_NE(FindAcceleratorTable(workbench::ProgramResources(), kAcceleratorTable), nullptr);
    EXPECT_NE(FindImage(workbench::ProgramResources(), image::kSoundPicture), nullptr);
}

TEST_F(EnglishModuleFolder, TheModuleGivesEnglishMenusAndTheMainWindowItsTitle) {
    // Before the module loads the title is the built-in constant; afterwards it comes from the
    // module.
    EXPECT_STREQ(workbench::MainWindowTitle(), workbench::kMainWindowTitle);
    CopyBuiltModule();
    ASSERT_TRUE(workbench::UseEnglishResourceModule());
    EXPECT_STREQ(workbench::MainWindowTitle(),
                 "GRENVALD resource modification tool Quarnel 1.4 by the Quarnel developers");
    for (const MenuDef& menu : workbench::ActiveResources().menus) {
        ExpectEnglishMnemonics(menu.popups, "menu " + std::to_string(menu.id));
        // Beyond being unique within their level, top-level popups must each have a mnemonic.
        for (const MenuEntry& popup : menu.popups) EXPECT_NE(Mnemonic(popup.text), 0) << popup.text;
    }
}

TEST_F(EnglishModuleFolder, AMissingOrBrokenModuleLeavesTheBuiltInSetSilently) {
    // With no module file at all the switch fails, and it fails the same way for a file whose
    // bytes are not a library.
    EXPECT_FALSE(workbench::UseEnglishResourceModule());
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'};
    testsupport::WriteFileBytes(workbench::EnglishModulePath(), garbage);
    EXPECT_FALSE(workbench::UseEnglishResourceModule());
    EXPECT_FALSE(workbench::EnglishModuleLoaded());
    // The active set stays the built-in one, tagged Chinese, and nothing reaches the message sink.
    EXPECT_EQ(workbench::ActiveResources().languageId, kLanguageChinese);
    EXPECT_TRUE(messages.shown.empty());
}
