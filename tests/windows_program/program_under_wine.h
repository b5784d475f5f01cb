#pragma once
// The Windows program, started under Wine from a program folder of its own (a copy of the
// built one) with its own "Quarnel.ini", its main window awaited, and closed at the end.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "desktop.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace winprogram {

inline constexpr char kChineseTitle[] = "GRENVALD 资源修改工具 Quarnel 1.4 by the Quarnel developers";
inline constexpr char kEnglishTitle[] =
    "GRENVALD resource modification tool Quarnel 1.4 by the Quarnel developers";

enum class Language { Chinese, English };

struct ProgramOptions {
    Language language = Language::Chinese;
    std::optional<std::filesystem::path> gameFolder;  // stored as [GamePath] PATH_Zerv
    bool codecLibrary = false;                        // the stand-in as Plugins\ZERVLW_32.dll
};

// "Z:\tmp\x" for "/tmp/x": Wine shows the Linux root as drive Z:.
std::string WindowsPath(const std::filesystem::path& path);

// Where a test's screenshot of `step` goes: "<suite>.<test>-<step>.png" in the screenshot folder,
// slashes made underscores.
std::filesystem::path ScreenshotFile(const std::string& step);

class ProgramUnderWine {
  public:
    explicit ProgramUnderWine(const ProgramOptions& options);
    ~ProgramUnderWine();
    ProgramUnderWine(const ProgramUnderWine&) = delete;
    ProgramUnderWine& operator=(const ProgramUnderWine&) = delete;

    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    const std::string& MainWindow() const { return m_mainWindow; }
    std::string Title() const { return WindowTitle(m_mainWindow); }

    // Waits until the main window's title is `title`.
    void WaitForTitle(const std::string& title, std::chrono::milliseconds limit = 60s) const;
    // Activates the main window and presses the keys there.
    void PressInMainWindow(const std::vector<std::string>& keys) const;
    Screen Screenshot(const std::string& step) const;
    // Fails when the program has ended (a crash under a dialog, for example).
    void ExpectRunning() const;

    // Closes the main window and waits for the program to end.
    void Close();

  private:
    testsupport::ScratchFolder m_folder;
    std::unique_ptr<testsupport::ChildProcess> m_process;
    std::string m_mainWindow;
};

}  // namespace winprogram
