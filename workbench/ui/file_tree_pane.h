#pragma once
// The left pane: the tree of the game folder's data files. It stays empty until a game
// folder is opened.
#include <wx/treectrl.h>

namespace workbench {

class FileTreePane : public wxTreeCtrl {
public:
    explicit FileTreePane(wxWindow* parent);
};

}  // namespace workbench
