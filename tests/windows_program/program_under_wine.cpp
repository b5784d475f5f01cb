/*
 * Starts the Windows program under Wine in a fresh copy of its built folder and drives it for one
 * test. The constructor copies the executable and Plugins, adds the codec library when asked, and
 * writes Quarnel.ini from the options. It then spawns Wine and polls until the main window of the
 * chosen language appears, keeping its id for key presses, title reads and closing. Screenshots go
 * to files named after the running test. Close asks the window manager to close the main window
 * and waits for the process to end; the destructor calls it too, after a screenshot when the test
 * failed.
 */
#include "program_under_wine.h"

#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <stdexcept>

#include "host_commands.h"

namespace winprogram {
namespace {

void WriteSettings(const std::filesystem::path& file, const ProgramOptions& options) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // CRLF line ends; English writes Select=2, Chinese Select=1.
    out << "[LANGUAGE]\r\nSelect=" << (options.language == Language::English ? "2" : "1") << "\r\n";
    if (options.gameFolder) out << "[GamePath]\r\nPATH_Zerv=" << WindowsPath(*options.gameFolder) << "\r\n";
    // The stream is checked once after all writes, so a failed open or a failed write both throw
    // here.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::string WindowsPath(const std::filesystem::path& path) {
    // A relative path is resolved first, and "/tmp/a/../x" is normalised to "/tmp/x", giving
    // "Z:\tmp\x".
    std::string text = "Z:" + std::filesystem::absolute(path).lexically_normal().string();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

std::filesystem::path ScreenshotFile(const std::string& step) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, and the name falls back to "suite".
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "suite";
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests carry slashes in their names
    return std::filesystem::path(RequiredSetting("QUARNEL_SCREENSHOTS")) / (name + "-" + step + ".png");
}

// Folder() is m_folder, the first member, so the fresh folder exists before the body copies into
// it.
ProgramUnderWine::ProgramUnderWine(const ProgramOptions& options) {
    const std::filesystem::path built = RequiredSetting("QUARNEL_WINDOWS_PROGRAM_FOLDER");
    std::filesystem::copy_file(built / "Quarnel.exe", Folder() / "Quarnel.exe");
    std::filesystem::copy(built / "Plugins", Folder() / "Plugins", std::filesystem::copy_options::recursive);
    if (options.codecLibrary)
        std::filesystem::copy_file(RequiredSetting("QUARNEL_CODEC_STUB"),
                                   Folder() / "Plugins" / "ZERVLW_32.dll");
    WriteSettings(Folder() / "Quarnel.ini", options);

    m_process = std::make_unique<testsupport::ChildProcess>(
        RequiredSetting("QUARNEL_WINE"), std::vector<std::string>{(Folder() / "Quarnel.exe").string()});
    const std::string title = options.language == Language::English ? kEnglishTitle : kChineseTitle;
    // The limit is 90 seconds rather than the default 60. The poll throws as soon as Reap reports
    // that the process has ended.
    WaitUntil(
        [&] {
            if (m_process->Reap())
                throw std::runtime_error("Quarnel.exe ended before it showed its main window");
            const std::optional<TopWindow> window = FindWindowTitled(title);
            // The id is kept from the poll that finds the window; the other methods use it.
            if (window) m_mainWindow = window->id;
            return window.has_value();
        },
        "the main window titled \"" + title + "\"", 90s);
}

ProgramUnderWine::~ProgramUnderWine() {
    try {
        // What the screen showed when the test failed, for whoever reads the failure.
        const bool failed = testing::Test::HasFailure() || std::uncaught_exceptions() > 0;
        // A screenshot is taken only while the process still runs.
        if (failed && m_process && !m_process->Reap()) Screenshot("failed");
        Close();
    } catch (const std::exception& failure) {
        // A destructor must not throw, so a failure to close becomes a test failure instead.
        ADD_FAILURE() << "closing the program: " << failure.what();
    }
    // The child process's own end kills what is still running.
}

void ProgramUnderWine::WaitForTitle(const std::string& title, std::chrono::milliseconds limit) const {
    std::string last;
    try {
        WaitUntil(
            [&] {
                // The last title seen is kept, so that a timeout message also tells what the title
                // was.
                last = Title();
                return last == title;
            },
            "the main window's title \"" + title + "\"", limit);
    } catch (const std::runtime_error& failure) {
        // Only runtime_error is rewrapped; other exceptions pass through unchanged.
        throw std::runtime_error(std::string(failure.what()) + "; it is \"" + last + "\"");
    }
}

void ProgramUnderWine::PressInMainWindow(const std::vector<std::string>& keys) const {
    // Activation comes first so that the keys reach the main window rather than whichever window
    // is active.
    Activate(m_mainWindow);
    PressKeys(keys);
}

Screen ProgramUnderWine::Screenshot(const std::string& step) const {
    return TakeScreenshot(ScreenshotFile(step));
}

void ProgramUnderWine::ExpectRunning() const {
    if (m_process->Reap()) throw std::runtime_error("Quarnel.exe has ended");
}

void ProgramUnderWine::Close() {
    // With no process, or one already ended, nothing is done; calling Close twice is therefore
    // harmless.
    if (!m_process || m_process->Reap()) return;
    // wmctrl's -i takes the argument as a window id and -c closes that window gracefully; its
    // result is not checked, since the wait below decides.
    if (!m_mainWindow.empty()) RunCommand({"wmctrl", "-i", "-c", m_mainWindow});
    WaitUntil([&] { return m_process->Reap(); }, "Quarnel.exe to end after its main window was closed", 30s);
}

}  // namespace winprogram
