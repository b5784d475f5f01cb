#pragma once
// The left pane: the tree of the game folder's data files, as the tree's rules list them. It
// stays empty until a game folder is opened; a selection is handed to the rules.
#include <wx/treectrl.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "workbench/core/tree_listing.h"

namespace workbench {

class FileTreePane : public wxTreeCtrl {
  public:
    // The item of the listing that became the caret item; nullopt when no item is selected.
    using SelectionHandler = std::function<void(std::optional<std::size_t> item)>;

    explicit FileTreePane(wxWindow* parent);

    void SetSelectionHandler(SelectionHandler handler) { m_onSelection = std::move(handler); }

    // Replaces every item by the listing's, every item with children expanded.
    void ShowTree(const FileTree& tree);

    // The tree item that shows item `index` of the listing last shown.
    wxTreeItemId ItemFor(std::size_t index) const;

  private:
    void OnSelectionChanged(wxTreeEvent& event);
    void MarkSelected(const wxTreeItemId& item);

    SelectionHandler m_onSelection;
    std::vector<wxTreeItemId> m_items;  // by index of the listing
    wxTreeItemId m_marked;
    bool m_filling = false;
};

}  // namespace workbench
