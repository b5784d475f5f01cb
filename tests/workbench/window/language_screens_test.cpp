// Both languages' windows as a user sees them: every label of every dialog table whole within
// its control, with no toolkit critical while the dialogs are built and shown, all thirteen
// toolbar buttons on the bar, and the main window's title in the language of its resources.
// A screenshot of each dialog and of the main window is kept beside the build.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <filesystem>
#include <set>
#include <string>

#include "resources/resource_ids.h"
#include "toolkit_criticals.h"
#include "window_fixture.h"
#include "window_manager.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/wx_text.h"

namespace {

using workbench::FromWx;
using workbench::ToWx;

struct Language {
    const char* name;
    const char* select;  // the value of [LANGUAGE] "Select"
    std::uint16_t resources;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

constexpr Language kChinese{"chinese", "1", resources::kLanguageChinese};
constexpr Language kEnglish{"english", "2", resources::kLanguageEnglish};

// The frame width at which every button must still be on the bar.
constexpr int kReportedWidth = 1256;

std::filesystem::path ScreenshotPath(const std::string& name) {
    return std::filesystem::path(QUARNEL_SCREENSHOT_FOLDER) / (name + ".png");
}

// The part of the screen that `window` covers, saved under `name`.
void KeepScreenshotOf(const wxWindow& window, const std::string& name) {
    const std::filesystem::path path = ScreenshotPath(name);
    windowtests::CaptureScreen(path.string());
    wxImage screen;
    ASSERT_TRUE(screen.LoadFile(path.string(), wxBITMAP_TYPE_PNG)) << path;
    const wxRect area = window.GetScreenRect().Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
    ASSERT_TRUE(screen.GetSubImage(area).SaveFile(path.string(), wxBITMAP_TYPE_PNG)) << path;
}

wxSize TextExtent(const wxWindow& control, const wxString& text) {
    wxClientDC dc(const_cast<wxWindow*>(&control));
    dc.SetFont(control.GetFont());
    wxCoord width = 0, height = 0;
    dc.GetMultiLineTextExtent(text, &width, &height);
    return {width, height};
}

// What a radio, check box or button needs beside its label's text: the toolkit's own size of
// such a control around a label, less the label's text extent.
class ControlChrome {
  public:
    explicit ControlChrome(const wxFont& font) : m_scratch(nullptr, wxID_ANY, "") { m_scratch.SetFont(font); }

    int Of(const wxWindow& control) {
        wxWindow* probe = nullptr;
        if (dynamic_cast<const wxRadioButton*>(&control))
            probe = new wxRadioButton(&m_scratch, wxID_ANY, kLabel);
        if (dynamic_cast<const wxCheckBox*>(&control)) probe = new wxCheckBox(&m_scratch, wxID_ANY, kLabel);
        if (dynamic_cast<const wxButton*>(&control))
            probe =
                new wxButton(&m_scratch, wxID_ANY, kLabel, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        if (probe == nullptr) return 0;
        const int chrome = probe->GetBestSize().GetWidth() - TextExtent(*probe, kLabel).GetWidth();
        probe->Destroy();
        return chrome;
    }

  private:
    static constexpr const char* kLabel = "Mg";
    wxDialog m_scratch;
};

// Every label of `dialog` (built from `definition`) whole within its control.
void ExpectEveryLabelWhole(const wxDialog& dialog, const resources::DialogDef& definition) {
    ControlChrome chrome(dialog.GetFont());
    const wxWindowList& children = dialog.GetChildren();
    ASSERT_EQ(children.size(), definition.controls.size()) << definition.id;
    auto child = children.begin();
    for (const resources::ControlDef& control : definition.controls) {
        const wxWindow& built = **child++;
        const wxString label = built.GetLabel();
        if (label.empty()) continue;
        const std::string where = std::to_string(definition.id) + " \"" + FromWx(label) + "\"";
        const wxSize text = TextExtent(built, label);
        const wxSize room = built.GetSize();
        EXPECT_LE(text.GetWidth() + chrome.Of(built), room.GetWidth()) << where;
        EXPECT_LE(text.GetHeight(), room.GetHeight()) << where;
        if (dynamic_cast<const wxStaticText*>(&built) || dynamic_cast<const wxHyperlinkCtrl*>(&built)) {
            // A static may stand a few pixels taller than its table says, never a line more.
            const int tableHeight =
                dialog.ConvertDialogToPixels(wxSize(control.width, control.height)).GetHeight();
            EXPECT_LT(text.GetHeight() - tableHeight, dialog.GetCharHeight()) << where;
        }
        EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(built.GetRect())) << where;
    }
}

class LanguageScreens : public windowtests::StartedWorkbench, public ::testing::WithParamInterface<Language> {
  protected:
    workbench::CMainFrame& StartInLanguage() {
        if (GetParam().resources == resources::kLanguageEnglish) {
            CopyPlugin("LANGDLL_ENU.so");
            CopyPlugin("langeng.json");
        }
        SelectLanguage(GetParam().select);
        workbench::CMainFrame& window = Start();
        EXPECT_EQ(workbench::ActiveResources().languageId, GetParam().resources);
        window.Raise();
        Settle(200);
        return window;
    }

    std::string Named(const std::string& what) const { return what + "-" + GetParam().name; }
};

TEST_P(LanguageScreens, EveryDialogShowsEachLabelWholeWithoutToolkitCriticals) {
    workbench::CMainFrame& window = StartInLanguage();
    for (const resources::DialogDef& definition : workbench::ActiveResources().dialogs) {
        const windowtests::ToolkitCriticals criticals;
        wxDialog dialog(&window, wxID_ANY, ToWx(definition.title), wxDefaultPosition, wxDefaultSize,
                        workbench::DialogStyleFor(definition));
        workbench::BuildDialogControls(dialog, definition, {});
        dialog.CentreOnParent();
        dialog.Show();
        Settle(150);
        KeepScreenshotOf(dialog, Named("dialog-" + std::to_string(definition.id)));
        ExpectEveryLabelWhole(dialog, definition);
        for (const std::string& message : criticals.Messages())
            ADD_FAILURE() << definition.id << ": " << message;
        dialog.Hide();
    }
}

TEST_P(LanguageScreens, AllThirteenToolbarButtonsStayOnTheBarInsideAWindowManagersFrame) {
    // The window manager's border narrows the frame's inside once it is shown, as on a desktop.
    const windowtests::WindowManager manager;
    ASSERT_TRUE(manager.Running());
    workbench::CMainFrame& window = StartInLanguage();
    ASSERT_TRUE(windowtests::WaitUntil(
        [&] {
            for (const windowtests::ManagedWindow& managed : manager.Stacking())
                if (managed.owner == 0) return true;
            return false;
        },
        "the window manager to frame the main window"));
    Settle(300);
    wxToolBar* toolbar = window.GetToolBar();
    ASSERT_EQ(toolbar->GetToolsCount(), 13u);
    EXPECT_LE(window.GetSize().GetWidth(), kReportedWidth);
    KeepScreenshotOf(window, Named("main-window"));
    // The toolbar's best width is that of all its buttons; narrower, the last ones go behind
    // its arrow. The frame only grows here, so the bar's width is awaited as the window manager
    // and the toolkit pass the new size on.
    for (const int width : {window.GetSize().GetWidth(), kReportedWidth}) {
        window.SetSize(width, window.GetSize().GetHeight());
        EXPECT_TRUE(windowtests::WaitUntil(
            [&] { return toolbar->GetSize().GetWidth() >= toolbar->GetBestSize().GetWidth(); },
            "the toolbar to hold all its buttons at a frame width of " + std::to_string(width),
            [&] {
                return "it is " + std::to_string(toolbar->GetSize().GetWidth()) + " wide of " +
                       std::to_string(toolbar->GetBestSize().GetWidth());
            }));
    }
}

TEST_P(LanguageScreens, TheTitleAndMenusComeInTheLanguageOfTheResources) {
    workbench::CMainFrame& window = StartInLanguage();
    const char* title =
        resources::FindString(workbench::ActiveResources(), resources::string::kMainWindowTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(FromWx(window.GetTitle()), title);
    EXPECT_EQ(window.GetTitle() == ToWx(workbench::kMainWindowTitle),
              GetParam().resources == resources::kLanguageChinese);
    // A user reaches every popup of the bar with its own key.
    std::set<wxChar> mnemonics;
    for (std::size_t i = 0; i < window.GetMenuBar()->GetMenuCount(); ++i) {
        const wxString label = window.GetMenuBar()->GetMenuLabel(i);
        const std::size_t mark = label.find('&');
        ASSERT_NE(mark, wxString::npos) << FromWx(label);
        EXPECT_TRUE(mnemonics.insert(wxTolower(label[mark + 1])).second) << FromWx(label);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageScreens, ::testing::Values(kChinese, kEnglish),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
