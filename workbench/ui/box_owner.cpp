/*
 * Returns the first shown stay-on-top window in the toolkit's top-level list, else `usual`.
 */
#include "workbench/ui/box_owner.h"

#include <wx/toplevel.h>

namespace workbench {

wxWindow* OwnerForNewWindow(wxWindow* usual) {
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && window->HasFlag(wxSTAY_ON_TOP)) return window;
    return usual;
}

}  // namespace workbench
