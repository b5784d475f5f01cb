// The main road under a real window: a synthetic game folder is opened, its archive selected in
// the tree, packs and frames stepped through by keys, menu commands and the number entry, and
// the preview's pixels read back from its own painting, and the shown frame exported through
// the real save dialog.
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/pictures/picture_files.h"
#include "platform/path_text.h"
#include "resources/resource_ids.h"
#include "tests/fixtures/game_folder_builder.h"
#include "file_dialog_answer.h"
#include "window_fixture.h"
#include "workbench/core/command_rules.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/file_tree_pane.h"
#include "workbench/ui/number_entry_dialog.h"
#include "workbench/ui/pane_cores.h"
#include "workbench/ui/preview_canvas.h"
#include "workbench/ui/toolkit_ids.h"
#include "workbench/ui/wx_text.h"

using workbench::FromWx;
using workbench::PreviewCanvas;
namespace cmd = resources::command;
namespace sample = fixtures::sample_game;

namespace {

// A plain colour triple, so that gtest can compare pixels with == and print them through the
// operator<< below; the alpha channel is never read.
struct Rgb {
    unsigned char red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// Each channel is widened to int because an unsigned char would be streamed as a character, not as
// a number.
std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
    return out << "rgb(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}

constexpr Rgb kWhite{255, 255, 255};

Rgb PixelAt(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Sends Ctrl+key as a wxEVT_CHAR_HOOK event straight to the window's own handler, so the shortcut
// is handled whether or not the window holds keyboard focus.
void PressCtrl(wxWindow& window, int key) {
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.m_controlDown = true;
    press.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(press);
}

// Builds the expected window title. For example, Caption(1, 1, 3) is pack 1 of sample::kPackCount
// with frame 1 of 3. A pack without frames is written as frame 0 of 0.
std::string Caption(int pack, int frame, int frames) {
    return "Quarnel:    数据包 " + std::to_string(pack) + "/" + std::to_string(sample::kPackCount) + "  帧 " +
           std::to_string(frame) + "/" + std::to_string(frames);
}

// The screen as captured into `file`; an empty image when the capture failed.
wxImage TakeScreenshot(const std::string& file) {
    windowtests::CaptureScreen(file);
    wxImage shot;
    // A missing file and a PNG that fails to load both give the empty image, which the polling
    // caller below treats as "not painted yet" and tries again.
    if (!std::filesystem::exists(file) || !shot.LoadFile(workbench::ToWx(file), wxBITMAP_TYPE_PNG)) return {};
    return shot;
}

// Types `text` into the number entry and presses OK.
class EnterNumber : public wxExpectModalBase<workbench::CSELPICDlg> {
  public:
    // `initial` receives the number the dialog showed before its text is replaced, so the pointee
    // must outlive the dialog call.
    EnterNumber(std::string* initial, std::string text) : m_initial(initial), m_text(std::move(text)) {}

  protected:
    // Runs while the dialog is modal: it records the edit's current value, puts m_text in its
    // place and returns wxID_OK as if OK had been pressed, so no real key or click is needed.
    int OnInvoked(workbench::CSELPICDlg* dialog) const override {
        *m_initial = FromWx(dialog->NumberEdit()->GetValue());
        dialog->NumberEdit()->ChangeValue(workbench::ToWx(m_text));
        return wxID_OK;
    }

  private:
    std::string* m_initial;
    std::string m_text;
};

using windowtests::SaveDialogAnswer;

// The workbench started with the sample game as its stored game folder, and the folder opened.
class SampleGameWorkbench : public windowtests::StartedWorkbench {
  protected:
    // Writes the sample game under the fixture's folder, keeps its description in `game` and
    // starts the workbench with that folder stored and already opened.
    workbench::CMainFrame& OpenSampleGame() {
        game = fixtures::WriteSampleGameFolder(folder / "game");
        return StartInGameFolder(game.folder);
    }

    // The preview's client area as the canvas paints it: the context moved by the scroll
    // position, on the erased white ground.
    static wxImage PaintedPreview(PreviewCanvas& canvas) {
        const wxSize size = canvas.GetClientSize();
        // A 24-bit bitmap, so ConvertToImage yields plain RGB that PixelAt can read.
        wxBitmap picture(size.GetWidth(), size.GetHeight(), 24);
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(canvas.GetBackgroundColour()));
        // Clearing with the canvas's own background colour does the erase that comes before a real
        // paint; without it, the ground around the texture would not be white.
        dc.Clear();
        // DoPrepareDC shifts the context's origin by the scroll position, so the pixels match what
        // the window would show.
        canvas.DoPrepareDC(dc);
        canvas.OnDraw(dc);
        // Deselecting the bitmap from the memory context is needed before the bitmap is converted
        // to an image.
        dc.SelectObject(wxNullBitmap);
        return picture.ConvertToImage();
    }

    fixtures::BuiltGameFolder game;
};

TEST_F(SampleGameWorkbench, TheOpenCommandListsTheGameFoldersDataFiles) {
    workbench::CMainFrame& window = OpenSampleGame();
    workbench::FileTreePane& tree = *window.TreePane();
    std::vector<std::string> labels;
    // Each row's label is read through the pane item for core index i, so this relies on the pane
    // and the core tree listing their items in the same order.
    for (std::size_t i = 0; i < window.Cores().Tree().Tree().items.size(); ++i)
        labels.push_back(FromWx(tree.GetItemText(tree.ItemFor(i))));
    EXPECT_EQ(labels, (std::vector<std::string>{"文件目录", "LINKDATA.IDX", "sound", "bgm.g1l"}));
    // Index 2 is the "sound" folder, the only folder under the root in the expected list.
    EXPECT_TRUE(tree.IsExpanded(tree.ItemFor(2))) << "every kept folder is shown opened";
    EXPECT_EQ(FromWx(window.GetTitle()), workbench::kMainWindowTitle);
    EXPECT_TRUE(window.Router().IsEnabled(cmd::kChangeGamePath));
    EXPECT_FALSE(window.Router().IsEnabled(cmd::kNextPack)) << "no data file is open yet";
}

TEST_F(SampleGameWorkbench, SelectingTheArchiveShowsPackOneAndCtrlXStepsThroughThePacks) {
    workbench::CMainFrame& window = OpenSampleGame();
    PreviewCanvas& preview = *window.Preview();
    // Before any data file is selected, the preview shows the splash, not a picture.
    EXPECT_EQ(preview.What(), PreviewCanvas::Showing::Splash);

    SelectInTree(window, "LINKDATA.IDX");
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(1, 1, 3));
    // The status text is checked both in the global and in the status bar's second field (index
    // 1).
    EXPECT_EQ(workbench::g_strStatusText, "图片大小:  16 X 8");
    EXPECT_EQ(FromWx(window.GetStatusBar()->GetStatusText(1)), "图片大小:  16 X 8");
    ASSERT_EQ(preview.What(), PreviewCanvas::Showing::Picture);

    // The red 16 × 8 texture sits in the view's top-left corner, the white ground around it.
    wxImage shown = PaintedPreview(preview);
    // (15,7) is the texture's last pixel; (16,0) and (0,8) lie just to its right and just below
    // it.
    EXPECT_EQ(PixelAt(shown, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(shown, 15, 7), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(shown, 16, 0), kWhite);
    EXPECT_EQ(PixelAt(shown, 0, 8), kWhite);
    // And so the screen shows it, once the toolkit has painted it.
    wxImage screen;
    // The client origin is taken in screen coordinates so that the full-screen capture can be
    // indexed with it.
    const wxPoint origin = preview.ClientToScreen(wxPoint(0, 0));
    // The screen is polled because the toolkit paints on its own schedule, after the selection has
    // already changed the picture.
    EXPECT_TRUE(windowtests::WaitUntil(
        [&] {
            screen = TakeScreenshot(QUARNEL_PREVIEW_SCREENSHOT);
            return screen.IsOk() && PixelAt(screen, origin.x, origin.y) == (Rgb{255, 0, 0});
        },
        "the texture to be painted on the screen"));
    ASSERT_TRUE(screen.IsOk());
    // Checked again after the wait so that a failure names the exact pixel that differs.
    EXPECT_EQ(PixelAt(screen, origin.x, origin.y), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(screen, origin.x + 15, origin.y + 7), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(screen, origin.x + 16, origin.y), kWhite);

    // Ctrl+X moves to the next pack. Pack 2 holds a sound, shown as one frame with a picture of
    // its own.
    PressCtrl(window, 'X');
    Settle(200);
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(2, 1, 1));
    EXPECT_EQ(workbench::g_strStatusText, "这是一个声音文件！");
    EXPECT_EQ(preview.Picture().GetSize(), wxSize(480, 270)) << "the sound picture";

    // Pack 3's raw texture holds alphas below 255; they are not blended with the ground.
    PressCtrl(window, 'X');
    Settle(200);
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(3, 1, 2));
    EXPECT_EQ(preview.Picture().GetSize(), wxSize(4, 2));
    shown = PaintedPreview(preview);
    const fixtures::Bytes stored = fixtures::SampleRawPixels();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The stored raw pixels are 4 bytes each, row by row, 4 pixels wide, with blue at
            // offset 0, green at 1 and red at 2. For example, pixel (1,1) starts at (1*4+1)*4 =
            // 20. The expected colour uses those bytes unchanged, which is what "not blended"
            // means here.
            const std::size_t at = (static_cast<std::size_t>(y) * 4 + x) * 4;
            EXPECT_EQ(PixelAt(shown, x, y), (Rgb{stored[at + 2], stored[at + 1], stored[at]}))
                << "pixel " << x << ", " << y;
        }
    }
    // Column 4 is just past the 4-pixel-wide texture.
    EXPECT_EQ(PixelAt(shown, 4, 0), kWhite);
}

TEST_F(SampleGameWorkbench, FramesMoveByKeysAndTheBoundariesHold) {
    workbench::CMainFrame& window = OpenSampleGame();
    SelectInTree(window, "LINKDATA.IDX");
    // On frame 1 of pack 1, both "previous" commands have nowhere to go; the title check below
    // proves nothing moved.
    PressCtrl(window, 'C');  // previous frame on frame 1
    PressCtrl(window, 'Z');  // previous pack on pack 1
    Settle(50);
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(1, 1, 3));
    // Ctrl+V moves to the next frame, frame 2 of pack 1.
    PressCtrl(window, 'V');
    Settle(100);
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(1, 2, 3));
    // The 8 × 8 green texture with alpha 128 is drawn opaque green.
    EXPECT_EQ(PixelAt(PaintedPreview(*window.Preview()), 7, 7), (Rgb{0, 255, 0}));
    // End jumps to the last pack, 4. It has no frames, so the title shows 0/0, the preview is
    // blank and "next frame" is disabled.
    PressCtrl(window, WXK_END);
    Settle(100);
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(4, 0, 0)) << "the model pack has no frame";
    EXPECT_EQ(window.Preview()->What(), PreviewCanvas::Showing::Blank);
    EXPECT_FALSE(window.Router().IsEnabled(cmd::kNextFrame));
    // Home returns to the first pack at its first frame.
    PressCtrl(window, WXK_HOME);
    Settle(100);
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(1, 1, 3));
}

TEST_F(SampleGameWorkbench, GoToPackReadsTheNumberEntry) {
    workbench::CMainFrame& window = OpenSampleGame();
    SelectInTree(window, "LINKDATA.IDX");
    std::string initial;
    // wxTEST_DIALOG runs the command and expects the number dialog to come up during it;
    // EnterNumber answers that dialog.
    wxTEST_DIALOG(EXPECT_TRUE(window.RunCommand(cmd::kGoToPack)), EnterNumber(&initial, "3"));
    Settle(100);
    // The entry is first filled with the current pack number, 1.
    EXPECT_EQ(initial, "1");
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(3, 1, 2));
    // 99999 is far past sample::kPackCount; the title check expects it to be clamped to the last
    // pack, 4.
    wxTEST_DIALOG(EXPECT_TRUE(window.RunCommand(cmd::kGoToPack)), EnterNumber(&initial, "99999"));
    Settle(100);
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(4, 0, 0)) << "a number past the end gives the last pack";
}

TEST_F(SampleGameWorkbench, TheContextMenuFollowsTheOpenFile) {
    workbench::CMainFrame& window = OpenSampleGame();
    // Builds a fresh context menu on each call and returns the commands of its enabled items.
    // Items whose toolkit id maps to no command are left out.
    const auto enabledItems = [&window] {
        std::vector<std::uint32_t> enabled;
        const std::unique_ptr<wxMenu> menu = window.Preview()->BuildContextMenu();
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            const auto command = workbench::CommandForToolkitId(item->GetId());
            if (command && item->IsEnabled()) enabled.push_back(*command);
        }
        return enabled;
    };
    EXPECT_TRUE(enabledItems().empty()) << "every item is grey before a file is opened";
    SelectInTree(window, "LINKDATA.IDX");
    std::vector<std::uint32_t> enabled = enabledItems();
    // Both lists are sorted, so only the set of enabled commands is compared, not their menu
    // order.
    std::sort(enabled.begin(), enabled.end());
    std::vector<std::uint32_t> expected{cmd::kImport,    cmd::kExport,          cmd::kPrevFrame,
                                        cmd::kNextFrame, cmd::kGoToFrame,       cmd::kPrevPack,
                                        cmd::kNextPack,  cmd::kFirstPack,       cmd::kLastPack,
                                        cmd::kGoToPack,  cmd::kImportDataBlock, cmd::kExportDataBlock};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(enabled, expected) << "save, revert and the forced import stay grey";
}

TEST_F(SampleGameWorkbench, AClickOnATreeItemOpensItsFileAndAClickOnTheRootChangesNothing) {
    workbench::CMainFrame& window = OpenSampleGame();
    workbench::FileTreePane& tree = *window.TreePane();
    // The click comes through the X server: it has arrived once the tree selects the item.
    const auto click = [&tree](std::size_t index) {
        wxRect text;
        // With textOnly set, the rectangle covers just the label; the click lands at its centre.
        ASSERT_TRUE(tree.GetBoundingRect(tree.ItemFor(index), text, true));
        wxUIActionSimulator mouse;
        mouse.MouseMove(
            tree.ClientToScreen(text.GetPosition() + wxPoint(text.GetWidth() / 2, text.GetHeight() / 2)));
        mouse.MouseClick();
        // The click travels through the display server, so the selection changing is the only sign
        // that it has arrived. Settle then lets the file open.
        ASSERT_TRUE(windowtests::WaitUntil([&] { return tree.GetSelection() == tree.ItemFor(index); },
                                           "the click to select tree item " + std::to_string(index)));
        Settle(100);
    };
    // ASSERT_NO_FATAL_FAILURE is needed because an ASSERT inside the lambda only returns from the
    // lambda, not from the test.
    ASSERT_NO_FATAL_FAILURE(click(1));  // "LINKDATA.IDX"
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(1, 1, 3));
    // Clicking the root must keep the archive that is already open.
    ASSERT_NO_FATAL_FAILURE(click(0));  // the root
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(1, 1, 3)) << "the open file stays open";
    EXPECT_TRUE(workbench::g_bFileOpen);
}

TEST_F(SampleGameWorkbench, ALooseSoundOpensAsOnePack) {
    workbench::CMainFrame& window = OpenSampleGame();
    SelectInTree(window, sample::kLooseSoundName);
    EXPECT_EQ(FromWx(window.GetTitle()), "Quarnel:    数据包 1/1  帧 1/1");
    EXPECT_EQ(workbench::g_strStatusText, "这是一个声音文件！");
    // Opening the loose sound leaves a temp.wav in the fixture folder's Plugins directory.
    EXPECT_TRUE(std::filesystem::exists(folder / "Plugins" / "temp.wav"));
}

TEST_F(SampleGameWorkbench, ExportWritesTheShownTextureAsAPngThroughTheSaveDialog) {
    workbench::CMainFrame& window = OpenSampleGame();
    SelectInTree(window, "LINKDATA.IDX");
    ASSERT_EQ(FromWx(window.GetTitle()), Caption(1, 1, 3));
    // The X server may give the window no keyboard focus, so the preview reports it got it.
    wxChildFocusEvent focused(window.Preview());
    window.Preview()->GetEventHandler()->ProcessEvent(focused);
    // The export below is run with the router counting the preview as the active pane.
    ASSERT_EQ(window.Router().ActivePane(), workbench::Pane::Preview);

    // A name without extension, in a folder with a non-ASCII name, so the path's text survives.
    const std::filesystem::path chosen = folder / "导出" / "red";
    std::filesystem::create_directories(chosen.parent_path());
    // Records the title, wildcard and style the save dialog is shown with, and answers it with
    // `chosen`.
    SaveDialogAnswer seen(chosen);
    EXPECT_TRUE(window.RunCommand(cmd::kExport));
    Settle(100);
    ASSERT_TRUE(seen.answered) << "the export showed no file dialog";

    EXPECT_EQ(seen.title, wxString(wxFileSelectorPromptStr))
        << "the export asks with the toolkit's own title";
    EXPECT_EQ(FromWx(seen.wildcard), "PNG(*.png)|*.png|位图文件(*.bmp)|*.bmp|所有文件(*.*)|*.*");
    EXPECT_TRUE(seen.style & wxFD_SAVE);
    EXPECT_TRUE(seen.style & wxFD_OVERWRITE_PROMPT);
    // The streamed message is only evaluated when the assertion fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(messages->shown.empty())
        << "an export that worked shows no box, not: " << messages->shown.front().text;

    // The chosen name has no extension; the export writes `chosen` with ".png" added and never a
    // file without the extension.
    std::filesystem::path written = chosen;
    written += ".png";
    EXPECT_FALSE(std::filesystem::exists(chosen));
    ASSERT_TRUE(std::filesystem::exists(written));
    const std::vector<std::uint8_t> bytes = testsupport::ReadFileBytes(written);
    // The fixed eight-byte signature that starts every PNG file.
    const std::vector<std::uint8_t> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(bytes.size(), pngSignature.size());
    EXPECT_TRUE(std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin())) << "the file is a PNG";

    const std::optional<content::BgraPicture> picture = content::LoadPictureFile(written).picture;
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, sample::kOpaqueBlocks.width);
    EXPECT_EQ(picture->height, sample::kOpaqueBlocks.height);
    std::vector<std::uint8_t> expected;
    // The expected pixels are the uniform BGRA quad of kOpaqueBlocks, repeated width × height
    // times.
    for (std::uint32_t i = 0; i < sample::kOpaqueBlocks.width * sample::kOpaqueBlocks.height; ++i)
        expected.insert(expected.end(), sample::kOpaqueBlocks.uniformBgra.begin(),
                        sample::kOpaqueBlocks.uniformBgra.end());
    EXPECT_EQ(picture->pixels, expected);
    EXPECT_EQ(FromWx(window.GetTitle()), Caption(1, 1, 3)) << "the export leaves the shown frame";
}

}  // namespace
