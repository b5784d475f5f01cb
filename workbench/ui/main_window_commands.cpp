// The main window's own commands, its accelerator keys and its toolbar.
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "resources/resource_ids.h"
#include "workbench/core/language_commands.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/resource_selection.h"
#include "workbench/core/toolbar_buttons.h"
#include "workbench/core/translate.h"
#include "workbench/ui/about_dialog.h"
#include "workbench/ui/box_owner.h"
#include "workbench/ui/main_window.h"
#include "workbench/ui/pane_cores.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/toolkit_ids.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

namespace cmd = resources::command;

void OpenAddress(const char* address) {
    // Nothing is reported when there is no browser or no network.
    if (*address != '\0') wxLaunchDefaultBrowser(ToWx(address));
}

int ToolkitKeyFor(std::uint16_t virtualKey) {
    if (virtualKey == resources::kKeyHome) return WXK_HOME;
    if (virtualKey == resources::kKeyEnd) return WXK_END;
    return virtualKey;
}

}  // namespace

void CMainFrame::BuildToolbar() {
    wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT | wxTB_FLAT | wxTB_NODIVIDER);
    toolbar->SetToolBitmapSize(wxSize(32, 32));
    const resources::ResourceSet& active = ActiveResources();
    // The labels are translated once; a later language choice shows at the next start.
    for (const ToolbarButton& button : kToolbarButtons) {
        toolbar->AddTool(ToolkitIdFor(button.command), ToWx(Translate(button.label)),
                         ToolbarIcon(button.icon), ToWx(CommandTooltip(active, button.command)),
                         wxITEM_NORMAL);
        toolbar->SetToolLongHelp(ToolkitIdFor(button.command), ToWx(CommandPrompt(active, button.command)));
    }
    toolbar->Realize();
}

void CMainFrame::InstallHandlers() {
    m_cores->RegisterCommands(m_router);
    m_router.SetHandler(cmd::kExit, [this] { Close(); });
    m_router.SetHandler(cmd::kAbout, [this] { ShowAboutBox(); });
    m_router.SetHandler(cmd::kLanguageChinese, [] { OnLanguageChinese(); });
    m_router.SetHandler(cmd::kLanguageEnglish, [] { OnLanguageEnglish(); });
    m_router.SetHandler(cmd::kCommunityHome, [] { OpenAddress(kCommunityHomeAddress); });
    m_router.SetHandler(cmd::kCommunityMods, [] { OpenAddress(kCommunityModsAddress); });
}

void CMainFrame::ShowAboutBox() {
    CAboutDlg about(OwnerForNewWindow(this));
    about.ShowModal();
}

void CMainFrame::OnCharHook(wxKeyEvent& event) {
    // The program's accelerator table, whatever pane has the focus and whatever resource set
    // is in use; a key of the table is taken even while its command is disabled.
    if (event.GetModifiers() == wxMOD_CONTROL) {
        const resources::AcceleratorTableDef* table =
            resources::FindAcceleratorTable(ProgramResources(), resources::kAcceleratorTable);
        for (const resources::AccelDef& accel :
             table ? table->entries : std::span<const resources::AccelDef>()) {
            if (ToolkitKeyFor(accel.virtualKey) == event.GetKeyCode()) {
                m_router.Run(accel.command);
                RefreshCommandStates();
                return;
            }
        }
    }
    event.Skip();
}

}  // namespace workbench
