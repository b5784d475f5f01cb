// The builders turn every menu and dialog table into windows with the table's ids.
#include <wx/dialog.h>
#include <wx/menu.h>

#include "resources/resource_ids.h"
#include "resources/resource_model.h"
#include "window_fixture.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/toolkit_ids.h"
#include "workbench/ui/wx_text.h"

using windowtests::StartedWorkbench;
namespace cmd = resources::command;

// Builds the first popup of the kContext menu table and checks its item count, its two separator
// positions and that the forced-import and data-block commands are present.
TEST_F(StartedWorkbench, TheContextMenuHoldsTheBrowseCommandsAndTheBlockCommands) {
    Start();
    const resources::MenuDef* context =
        resources::FindMenu(workbench::ActiveResources(), resources::menu::kContext);
    ASSERT_NE(context, nullptr);
    const std::unique_ptr<wxMenu> menu =
        workbench::BuildPopupMenu(context->popups[0], workbench::ActiveResources());
    // The 17 positions include the two separators checked at positions 4 and 13.
    ASSERT_EQ(menu->GetMenuItemCount(), 17u);
    EXPECT_TRUE(menu->FindItemByPosition(4)->IsSeparator());
    EXPECT_TRUE(menu->FindItemByPosition(13)->IsSeparator());
    for (std::uint32_t command : {cmd::kForceImport, cmd::kImportDataBlock, cmd::kExportDataBlock})
        EXPECT_NE(menu->FindItem(workbench::ToolkitIdFor(command)), nullptr) << command;
    EXPECT_EQ(workbench::FromWx(menu->FindItem(workbench::ToolkitIdFor(cmd::kForceImport))->GetItemLabel()),
              "强制导入");
}

// For every dialog table, builds a bare dialog with the table's style and checks three things: the
// client size is the table's width and height converted from dialog units, the system-menu bit
// gives the close box and the system-modal bit gives stay-on-top.
TEST_F(StartedWorkbench, EveryDialogTableBuildsItsControlsInDialogUnits) {
    workbench::CMainFrame& window = Start();
    for (const resources::DialogDef& definition : workbench::ActiveResources().dialogs) {
        wxDialog dialog(&window, wxID_ANY, workbench::ToWx(definition.title), wxDefaultPosition,
                        wxDefaultSize, workbench::DialogStyleFor(definition));
        // An empty third argument is enough here: only the layout and the ids are checked.
        workbench::BuildDialogControls(dialog, definition, {});
        EXPECT_EQ(dialog.GetClientSize(),
                  dialog.ConvertDialogToPixels(wxSize(definition.width, definition.height)))
            << definition.id;
        EXPECT_EQ(dialog.HasFlag(wxCLOSE_BOX), (definition.style & resources::kSystemMenu) != 0)
            << definition.id;
        EXPECT_EQ(dialog.HasFlag(wxSTAY_ON_TOP), (definition.style & resources::kSystemModal) != 0)
            << definition.id;
        for (const resources::ControlDef& control : definition.controls) {
            // Static controls are skipped; only controls with an id of their own are looked up
            // below.
            if (control.id == resources::control::kStatic) continue;
            // The table's OK and Cancel ids become wxID_OK and wxID_CANCEL in the built dialog;
            // every other id is kept as it is.
            const int id = control.id == resources::control::kOk       ? wxID_OK
                           : control.id == resources::control::kCancel ? wxID_CANCEL
                                                                       : control.id;
            wxWindow* built = dialog.FindWindow(id);
            ASSERT_NE(built, nullptr) << definition.id << " control " << control.id;
            // Each control's position is expected to be its table x and y converted from dialog
            // units.
            EXPECT_EQ(built->GetPosition(), dialog.ConvertDialogToPixels(wxPoint(control.x, control.y)))
                << definition.id << " control " << control.id;
        }
    }
}
