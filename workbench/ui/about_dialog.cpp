/*
 * Builds the About dialog from its resource definition. The definition is taken from the active
 * resource set, with the program's own set as the fallback when the active one lacks it. Link
 * controls get an address only for the forum and latest-version ids; every other link id gets an
 * empty address and shows as plain text.
 */
#include "workbench/ui/about_dialog.h"

#include "resources/resource_ids.h"
#include "workbench/core/main_window_texts.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

const resources::DialogDef& AboutDefinition() {
    const resources::DialogDef* found = resources::FindDialog(ActiveResources(), resources::dialog::kAbout);
    return found ? *found : *resources::FindDialog(ProgramResources(), resources::dialog::kAbout);
}

std::string LinkAddress(std::int32_t controlId) {
    if (controlId == resources::control::kForumLink) return kForumAddress;
    if (controlId == resources::control::kLatestVersionLink) return kLatestVersionAddress;
    return {};
}

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(AboutDefinition().title), wxDefaultPosition, wxDefaultSize,
               DialogStyleFor(AboutDefinition())) {
    BuildDialogControls(*this, AboutDefinition(), LinkAddress);
    CentreOnParent();
}

}  // namespace workbench
