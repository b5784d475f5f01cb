#include "workbench/ui/file_tree_pane.h"

#include "engine/path_utils.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

FileTreePane::FileTreePane(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN) {
    g_strExeDir = engine::GetExeFolderWithSlash();
}

}  // namespace workbench
