/*
 * Builds a CQuarnelView over recording and scripted peers before each test. Globals and
 * translation are reset both before and after, and g_strExeDir points at the scratch program
 * folder with a trailing "/". The sample game is written under the program folder, then
 * OnInitialUpdate runs. Tests queue answers on the number, file and folder prompts before calling
 * a command, then read back the display, player and message records.
 */
#pragma once
// A preview over the sample game folder, with every peer recorded and the program folder in a
// scratch folder.
#include <gtest/gtest.h>

#include "platform/path_text.h"
#include "tests/fixtures/game_folder_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "tests/workbench/fake_process_table.h"
#include "tests/workbench/recording_preview_peers.h"
#include "workbench/core/quarnel_view_core.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace testsupport {

class PreviewTest : public ::testing::Test {
  protected:
    PreviewTest() {
        ResetAll();
        workbench::g_strExeDir = platform::Utf8FromPath(program.Path()) + "/";
        game = fixtures::WriteSampleGameFolder(program.Path() / "game");
        view.OnInitialUpdate();
    }
    ~PreviewTest() override { ResetAll(); }

    static void ResetAll() {
        workbench::ResetWorkbenchGlobals();
        workbench::ResetTranslationForTests();
    }

    // Selects `path` as the tree does and opens it.
    void Open(const std::filesystem::path& path) {
        // The file name serves as the label, as the tree passes it to OpenDataFile.
        view.OpenDataFile(platform::Utf8FromPath(path.filename()), path);
    }
    void OpenArchive() { Open(game.archive.indexPath); }

    // Temporary packs lie under program/temppacks/<data file name>.
    std::filesystem::path TempPackFolder() const {
        return program.Path() / "temppacks" / view.Archive().strDataFileName;
    }

    ScratchProgramFolder program;
    RecordingMessageSink messages;
    RecordingDisplay display;
    RecordingSoundPlayer player;
    ScriptedNumberPrompt numbers;
    ScriptedFilePrompts files;
    ScriptedFolderPrompt folders;
    RecordingTreeRequests tree;
    FakeProcessTable processes;
    // The guard's wait function does nothing, so the tests never actually sleep.
    workbench::GameProcessGuard guard{processes, [](std::chrono::milliseconds) {}};
    fixtures::BuiltGameFolder game;
    // The view is declared last, so every peer and the game folder exist before it is built.
    workbench::CQuarnelView view{{display, player, numbers, files, folders, tree, guard}};
};

}  // namespace testsupport
