/*
 * Checks PrepareStartUp. It locates the settings file in the program folder and, when that file
 * selects English, loads the English resource module and the text table from Plugins. The fixture
 * clears the workbench, translation and resource selection state before and after each test and
 * removes the content translator on teardown, so the language one test chooses cannot leak into
 * the next. Tests write Select into the settings file and copy the shipped plugins as needed
 * before calling PrepareStartUp.
 */
#include "workbench/core/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/translate.h"
#include "platform/dynamic_library.h"
#include "resources/resource_model.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/resource_selection.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace {

class StartUp : public ::testing::Test {
  protected:
    StartUp() { Reset(); }
    ~StartUp() override {
        Reset();
        content::SetTranslator({});
    }
    static void Reset() {
        workbench::ResetWorkbenchGlobals();
        workbench::ResetTranslationForTests();
        workbench::ResetResourceSelectionForTests();
    }
    void SelectLanguage(const std::string& value) {
        const std::string text = "[LANGUAGE]\nSelect=" + value + "\n";
        testsupport::WriteFileBytes(folder / "Quarnel.ini",
                                    std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    void CopyShippedPlugins() {
        std::filesystem::create_directories(folder / "Plugins");
        // The module's name comes from SharedLibraryFileName so the copy matches the platform's
        // naming of libraries; langeng.json is the text table copied beside it.
        for (const std::string& name : {platform::SharedLibraryFileName("LANGDLL_ENU"), std::string("langeng.json")})
            std::filesystem::copy_file(std::filesystem::path(QUARNEL_PLUGINS_DIR) / name,
                                       folder / "Plugins" / name);
    }

    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink messages;
};

}  // namespace

TEST_F(StartUp, WithoutSettingsTheWorkbenchIsChinese) {
    CopyShippedPlugins();
    workbench::PrepareStartUp();
    EXPECT_EQ(workbench::g_strIniPath, folder / "Quarnel.ini");
    EXPECT_FALSE(workbench::g_bEnglish);
    EXPECT_FALSE(workbench::EnglishModuleLoaded());
    // Without English, Translate returns the text unchanged.
    EXPECT_EQ(content::Translate("导出"), "导出");
}

TEST_F(StartUp, EnglishTakesTheModuleAndTheTextTable) {
    CopyShippedPlugins();
    SelectLanguage("2");
    workbench::PrepareStartUp();
    EXPECT_TRUE(workbench::g_bEnglish);
    EXPECT_TRUE(workbench::EnglishModuleLoaded());
    EXPECT_EQ(workbench::ActiveResources().languageId, resources::kLanguageEnglish);
    EXPECT_EQ(content::Translate("导出"), "Export");
    EXPECT_TRUE(messages.shown.empty());
}

// English stays selected from the settings even with no module present, and the failure to load
// shows no message.
TEST_F(StartUp, EnglishWithoutTheModuleKeepsTheBuiltInResourcesSilently) {
    SelectLanguage("2");
    workbench::PrepareStartUp();
    EXPECT_TRUE(workbench::g_bEnglish);
    EXPECT_FALSE(workbench::EnglishModuleLoaded());
    EXPECT_EQ(workbench::ActiveResources().languageId, resources::kLanguageChinese);
    EXPECT_TRUE(messages.shown.empty());
}
