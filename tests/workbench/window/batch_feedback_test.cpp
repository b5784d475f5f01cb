// What a user sees of a batch, through the real windows, in both languages: a long import that
// counts its packs on one bar and ends with one result, an export into a folder that cannot be
// written that stops with one box, an aborted export that says how far it came, and the export dialog's
// fields (the folder messages, digits only in the range fields, the folder chooser opening at the game
// folder, then at the last). Screenshots of the progress window and of the folder chooser are kept in the
// build folder.
#include <wx/clipbrd.h>
#include <wx/dirdlg.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "batch_dialog_driver.h"
#include "file_dialog_answer.h"
#include "content/batch/batch_state.h"
#include "platform/path_text.h"
#include "resources/resource_ids.h"
#include "tests/fixtures/archive_builder.h"
#include "tests/fixtures/fixture_bytes.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/fixtures/texture_builder.h"
#include "window_fixture.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/pane_cores.h"
#include "workbench/ui/wx_text.h"

namespace {

namespace cmd = resources::command;
namespace ctl = resources::control;
using fixtures::Bytes;
using windowtests::ClickOn;
using windowtests::EditOf;
using windowtests::ParameterDialogDriver;
using windowtests::StartedWorkbench;
using windowtests::TypeInto;
using workbench::FromWx;

constexpr std::uint32_t kPackCount = 40;
constexpr std::uint32_t kRefusedPack = 2;  // its picture's sides are no powers of two

std::string Screenshot(const std::string& name) {
    return std::string(QUARNEL_SCREENSHOT_FOLDER) + "/" + name;
}

// The texts a user of each language reads.
struct Language {
    const char* code;  // for the screenshots' names
    bool english;
    std::string Of(const std::string& chinese, const std::string& englishText) const {
        return english ? englishText : chinese;
    }
};
const Language kChinese{"zh", false};
const Language kEnglish{"en", true};

// A 24-bit top-down BMP of `width` x `height`.
Bytes Bmp(std::int32_t width, std::int32_t height, std::uint8_t shade) {
    fixtures::BmpSpec spec;
    spec.width = width;
    spec.height = -height;
    spec.rows.assign(static_cast<std::size_t>(width * height * 3), shade);
    return fixtures::BuildBmp(spec);
}

std::string PackFile(std::uint32_t pack) {
    char name[32];
    std::snprintf(name, sizeof name, "%.8u_00001.bmp", pack);
    return name;
}

class BatchFeedback : public StartedWorkbench {
  protected:
    // A game of `packs` packs, each a G1T of one raw 4 x 4 texture, opened in `language`.
    workbench::CMainFrame& OpenManyPacks(const Language& language, std::uint32_t packs = kPackCount) {
        fixtures::ArchiveSpec spec;
        for (std::uint32_t pack = 1; pack <= packs; ++pack) {
            fixtures::ArchiveEntrySpec entry;
            entry.stored = fixtures::BuildG1t({fixtures::BuildTextureNode(
                fixtures::TextureNodeSpec().Log2Size(2, 2).Data(fixtures::PatternBytes(64, pack)))});
            spec.entries.push_back(entry);
        }
        std::filesystem::create_directories(game);
        fixtures::WriteArchive(spec, game);
        testsupport::WriteFileBytes(game / "GRV.exe", fixtures::PatternBytes(64, 1));
        std::filesystem::create_directories(mods);
        if (language.english) {
            CopyPlugin("LANGDLL_ENU.so");
            CopyPlugin("langeng.json");
            SelectLanguage("2");
        }
        workbench::CMainFrame& window = StartInGameFolder(game);
        SelectInTree(window, "LINKDATA.IDX");
        return window;
    }

    wxDialog& ProgressWindow(workbench::CMainFrame& window) {
        return *window.Cores().Batch().ProgressWindowOf().Window();
    }

    // The batch command's parameter dialog, filled by `steps`.
    void RunDialog(workbench::CMainFrame& window, std::uint32_t command,
                   std::function<void(workbench::BatchParameterDialog&)> steps) {
        ParameterDialogDriver driver(std::move(steps));
        EXPECT_TRUE(window.RunCommand(command));
        ASSERT_TRUE(driver.driven);
        Settle(200);
    }

    void ImportCountsPacksAndEndsWithOneResult(const Language& language);
    void AnExportStoppedSaysSoOnce(const Language& language);
    void TheExportDialogsFieldsSayAndTakeWhatTheyShould(const Language& language);

    std::filesystem::path game = folder / "game";
    std::filesystem::path mods = folder / "mods";
};

// Every pack has a picture; one is refused. While the import runs the text names the pack
// begun, the bar stands for the whole file and only grows; at its end comes one box.
void BatchFeedback::ImportCountsPacksAndEndsWithOneResult(const Language& language) {
    for (std::uint32_t pack = 1; pack <= kPackCount; ++pack)
        testsupport::WriteFileBytes(mods / PackFile(pack),
                                    pack == kRefusedPack ? Bmp(12, 8, 9) : Bmp(4, 4, 7));
    workbench::CMainFrame& window = OpenManyPacks(language);
    RunDialog(window, cmd::kBatchImport, [&](workbench::BatchParameterDialog& dialog) {
        TypeInto(EditOf(dialog, ctl::kFolder), platform::Utf8FromPath(mods));
        ClickOn(*dialog.FindWindow(wxID_OK));
    });

    wxDialog& progress = ProgressWindow(window);
    auto* text = dynamic_cast<wxStaticText*>(progress.FindWindow(ctl::kProgressText));
    auto* bar = dynamic_cast<wxGauge*>(progress.FindWindow(ctl::kProgressBar));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(bar, nullptr);
    ClickOn(*progress.FindWindow(wxID_OK));
    const std::regex counted(language.Of("导入  ", "Import  ") + "([0-9]+)/" + std::to_string(kPackCount));
    std::vector<int> packsSeen;
    int lastBar = 0;
    bool barShrank = false;
    bool captured = false;
    const auto giveUp = std::chrono::steady_clock::now() + windowtests::kStateDeadline;
    while (progress.IsShown() && std::chrono::steady_clock::now() < giveUp) {
        std::smatch match;
        const std::string shown = FromWx(text->GetLabel());
        if (std::regex_match(shown, match, counted)) {
            const int pack = std::stoi(match[1]);
            if (packsSeen.empty() || packsSeen.back() != pack) packsSeen.push_back(pack);
            if (bar->GetRange() == static_cast<int>(kPackCount)) {
                barShrank = barShrank || bar->GetValue() < lastBar;
                lastBar = bar->GetValue();
            }
            if (!captured && pack >= static_cast<int>(kPackCount) / 3) {
                captured = true;
                windowtests::CaptureScreen(
                    Screenshot(std::string("batch-import-progress-") + language.code + ".png"));
            }
        }
        Settle(10);
    }
    ASSERT_FALSE(progress.IsShown()) << "the import did not finish";
    ASSERT_TRUE(windowtests::WaitUntil([] { return workbench::g_bFileOpen && !workbench::g_bBusy; },
                                       "the data file to be opened again after the import"));

    EXPECT_TRUE(captured);
    EXPECT_GE(packsSeen.size(), 3u) << "the text did not follow the packs";
    EXPECT_TRUE(std::is_sorted(packsSeen.begin(), packsSeen.end()));
    EXPECT_FALSE(barShrank) << "the bar restarted";
    EXPECT_EQ(bar->GetRange(), static_cast<int>(kPackCount));
    EXPECT_EQ(bar->GetValue(), static_cast<int>(kPackCount));

    const std::filesystem::path list = mods / "quarnel-import-failures.txt";
    const std::string taken = std::to_string(kPackCount - 1);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text,
              language.Of("导入结果：导入 " + taken + " 个文件，拒绝 1 个，重构 " + taken + " 个数据包。\n" +
                              "1 项未能完成，清单已写入：\n ",
                          "Import result: " + taken + " files imported, 1 refused, " + taken +
                              " packs rebuilt.\n1 items failed; their list is written to:\n ") +
                  platform::Utf8FromPath(list));
    const Bytes listed = testsupport::ReadFileBytes(list);
    EXPECT_EQ(std::string(listed.begin(), listed.end()),
              PackFile(kRefusedPack) + "\t" +
                  language.Of("图片的宽和高必须是2的幂，该图片没有导入",
                              "The width and height of a picture must be powers of two; this picture was "
                              "not imported") +
                  "\n");
    EXPECT_TRUE(workbench::g_bFileOpen);
    EXPECT_FALSE(workbench::g_bBusy);
}

TEST_F(BatchFeedback, AnImportCountsItsPacksAndEndsWithOneResultInChinese) {
    ImportCountsPacksAndEndsWithOneResult(kChinese);
}

TEST_F(BatchFeedback, AnImportCountsItsPacksAndEndsWithOneResultInEnglish) {
    ImportCountsPacksAndEndsWithOneResult(kEnglish);
}

// Two exports of many packs in one window. The first: the folder passes the dialog and is gone
// when the export starts; one box, not one per frame, and no pack after the first is loaded.
// The second: the user presses Stop as soon as it has started; it ends after the item in
// progress and says how far it came, in one box. The packs are many, so that Stop comes first.
void BatchFeedback::AnExportStoppedSaysSoOnce(const Language& language) {
    constexpr std::uint32_t kManyPacks = 200;
    workbench::CMainFrame& window = OpenManyPacks(language, kManyPacks);
    const auto exportAll = [&] {
        RunDialog(window, cmd::kBatchExport, [&](workbench::BatchParameterDialog& dialog) {
            TypeInto(EditOf(dialog, ctl::kRangeEnd), std::to_string(kManyPacks));
            TypeInto(EditOf(dialog, ctl::kFolder), platform::Utf8FromPath(mods));
            ClickOn(*dialog.FindWindow(wxID_OK));
        });
    };
    wxDialog* progress = nullptr;
    const auto waitForTheEnd = [&] {
        ASSERT_TRUE(windowtests::WaitUntil([&] { return !progress->IsShown() && !workbench::g_bBusy; },
                                           "the export to end"));
    };

    exportAll();
    ASSERT_TRUE(messages->shown.empty()) << messages->shown.front().text;
    std::filesystem::remove_all(mods);
    progress = &ProgressWindow(window);
    ClickOn(*progress->FindWindow(wxID_OK));
    waitForTheEnd();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text,
              language.Of("导出文件夹无法写入，导出已停止：\n ",
                          "The export folder cannot be written; the export has stopped:\n ") +
                  platform::Utf8FromPath(mods) + platform::kPathSeparator + "\n" +
                  language.Of("导出结果：导出 0 个文件，失败 0 个。",
                              "Export result: 0 files exported, 0 failed."));
    EXPECT_EQ(window.Cores().View().Archive().nCurPack, 1u) << "no pack after the first was loaded";
    EXPECT_FALSE(std::filesystem::exists(mods));

    messages->shown.clear();
    std::filesystem::create_directories(mods);
    exportAll();
    wxWindow& stop = *progress->FindWindow(wxID_CANCEL);
    wxUIActionSimulator mouse;
    ClickOn(*progress->FindWindow(wxID_OK));
    mouse.MouseMove(
        stop.ClientToScreen(wxPoint(stop.GetSize().GetWidth() / 2, stop.GetSize().GetHeight() / 2)));
    mouse.MouseClick();
    waitForTheEnd();
    ASSERT_EQ(messages->shown.size(), 1u);
    const std::string total = "/" + std::to_string(kManyPacks);
    const std::regex aborted(
        language.Of("导出已中止：已处理 ([0-9]+)" + total + " 个数据包，导出 ([0-9]+) 个文件，失败 0 个。",
                    "Export aborted: ([0-9]+)" + total + " packs done, ([0-9]+) files exported, 0 failed."));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(messages->shown[0].text, match, aborted)) << messages->shown[0].text;
    const int packsBegun = std::stoi(match[1]);
    EXPECT_LT(packsBegun, static_cast<int>(kManyPacks));
    // One picture per pack; a pack begun when Stop came may have had its picture left.
    EXPECT_GE(std::stoi(match[2]), packsBegun - 1);
    EXPECT_LE(std::stoi(match[2]), packsBegun);
    EXPECT_EQ(messages->shown[0].icon, platform::MessageIcon::Information);
}

TEST_F(BatchFeedback, AnExportStoppedSaysSoOnceInChinese) { AnExportStoppedSaysSoOnce(kChinese); }

TEST_F(BatchFeedback, AnExportStoppedSaysSoOnceInEnglish) { AnExportStoppedSaysSoOnce(kEnglish); }

// Answers the next folder chooser as a user does, on the screen: optionally captured first, then
// either confirmed as it opened (the folder it shows), or given a typed path and confirmed.
class FolderChooserAnswer : public wxModalDialogHook {
  public:
    FolderChooserAnswer(std::string screenshot, std::string typed)
        : m_screenshot(std::move(screenshot)), m_typed(std::move(typed)) {
        Register();
    }
    ~FolderChooserAnswer() override { Unregister(); }

    bool answered = false;
    // Whether the chooser answered is still up.
    bool Up() const { return answered && !m_closed; }

  protected:
    int Enter(wxDialog* dialog) override {
        auto* chooser = dynamic_cast<wxDirDialog*>(dialog);
        if (chooser == nullptr || answered) return wxID_NONE;
        answered = true;
        chooser->CallAfter([this, chooser] {
            // GTK takes the folder the chooser opens at in its own time; keys come once it has.
            EXPECT_TRUE(windowtests::WaitUntil([chooser] { return !windowtests::HeldPath(*chooser).empty(); },
                                               "the folder chooser to open at a folder"));
            StartedWorkbench::Settle(200);
            if (!m_screenshot.empty()) windowtests::CaptureScreen(m_screenshot);
            wxUIActionSimulator keys;
            if (!m_typed.empty()) {
                keys.Char('l', wxMOD_CONTROL);
                keys.Text((m_typed + "/").c_str());
                EXPECT_TRUE(windowtests::WaitUntil(
                    [&] { return windowtests::HeldPath(*chooser) == platform::PathFromUtf8(m_typed); },
                    "the folder chooser to take the typed folder " + m_typed,
                    [&] { return "it holds " + platform::Utf8FromPath(windowtests::HeldPath(*chooser)); }));
            }
            keys.Char(WXK_RETURN);
            StartedWorkbench::Settle(150);
            if (chooser->IsModal()) keys.Char(WXK_RETURN);
            const ::testing::AssertionResult closed =
                windowtests::WaitUntil([chooser] { return !chooser->IsModal(); }, "the folder chooser to close");
            if (closed) return;
            ADD_FAILURE() << closed.message();
            chooser->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dynamic_cast<wxDirDialog*>(dialog) != nullptr) m_closed = true;
    }

  private:
    std::string m_screenshot;
    std::string m_typed;
    bool m_closed = false;
};

void BatchFeedback::TheExportDialogsFieldsSayAndTakeWhatTheyShould(const Language& language) {
    workbench::CMainFrame& window = OpenManyPacks(language);
    RunDialog(window, cmd::kBatchExport, [&](workbench::BatchParameterDialog& dialog) {
        // The folder field: empty, then a file.
        ClickOn(*dialog.FindWindow(wxID_OK));
        TypeInto(EditOf(dialog, ctl::kFolder), platform::Utf8FromPath(game / "GRV.exe"));
        ClickOn(*dialog.FindWindow(wxID_OK));

        // What follows holds no text of the program's: it runs in one language.
        if (language.english) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        // The range fields: typed letters are refused, pasted and set ones cut to their digits.
        wxTextCtrl& first = EditOf(dialog, ctl::kRangeStart);
        TypeInto(first, "4x2", "42");
        EXPECT_EQ(FromWx(first.GetValue()), "42");
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject("7a 8"));
            wxTheClipboard->Close();
        }
        first.SetFocus();
        first.SetInsertionPointEnd();
        first.Paste();
        // The paste comes through the X server's clipboard, and the cut to digits after it.
        EXPECT_TRUE(windowtests::WaitUntil(
            [&] {
                const std::string shown = FromWx(first.GetValue());
                return shown != "42" && std::all_of(shown.begin(), shown.end(), [](char c) { return c >= '0' && c <= '9'; });
            },
            "the pasted text to reach the field and be cut to its digits"));
        EXPECT_EQ(FromWx(first.GetValue()), "4278");
        wxTextCtrl& last = EditOf(dialog, ctl::kRangeEnd);
        last.SetValue(workbench::ToWx("第9页"));
        EXPECT_TRUE(windowtests::WaitUntil([&] { return FromWx(last.GetValue()) == "9"; },
                                           "the set text to be cut to its digits",
                                           [&] { return "it holds " + FromWx(last.GetValue()); }));

        // The folder chooser opens at the game folder; a typed path is taken; the next chooser
        // opens at it. Each is confirmed as it stands: the field gets the folder it showed.
        wxTextCtrl& folderField = EditOf(dialog, ctl::kFolder);
        const auto browse = [&](std::string screenshot, std::string typed) {
            FolderChooserAnswer answer(std::move(screenshot), std::move(typed));
            ClickOn(*dialog.FindWindow(ctl::kBrowseFolder));
            EXPECT_TRUE(windowtests::WaitUntil([&] { return answer.answered && !answer.Up(); },
                                               "the folder chooser to come and be answered"));
            return FromWx(folderField.GetValue());
        };
        EXPECT_EQ(browse(Screenshot(std::string("batch-folder-chooser-") + language.code + ".png"), {}),
                  platform::Utf8FromPath(game));
        EXPECT_EQ(browse({}, platform::Utf8FromPath(mods)), platform::Utf8FromPath(mods));
        EXPECT_EQ(browse({}, {}), platform::Utf8FromPath(mods));
        dialog.EndModal(wxID_CANCEL);
    });

    std::vector<std::string> texts;
    for (const platform::Message& message : messages->shown) texts.push_back(message.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{language.Of("请填写文件夹路径！\n ", "Please enter a folder!\n "),
                                        language.Of("该路径是一个文件，不是文件夹！\n ",
                                                    "The path names a file, not a folder!\n ")}));
}

TEST_F(BatchFeedback, TheExportDialogsFieldsSayAndTakeWhatTheyShouldInChinese) {
    TheExportDialogsFieldsSayAndTakeWhatTheyShould(kChinese);
}

TEST_F(BatchFeedback, TheExportDialogsFieldsSayAndTakeWhatTheyShouldInEnglish) {
    TheExportDialogsFieldsSayAndTakeWhatTheyShould(kEnglish);
}

}  // namespace
