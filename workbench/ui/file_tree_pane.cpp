/*
 * Shows a flat listing as a tree control. Each item carries its listing index, so a selection can
 * be reported back as that index. ShowTree rebuilds the control from the listing: the first item
 * is the root, and every other item names an earlier item as its parent. Selection changes
 * recolour the selected item and call the selection callback, except changes raised while the tree
 * is being filled, which are ignored.
 */
#include "workbench/ui/file_tree_pane.h"

#include "workbench/core/tree_colours.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

// Which item of the listing a tree item shows.
class ListingIndex : public wxTreeItemData {
  public:
    explicit ListingIndex(std::size_t index) : m_index(index) {}
    std::size_t Index() const { return m_index; }

  private:
    std::size_t m_index;
};

wxColour ToWxColour(TreeColour colour) { return wxColour(colour.red, colour.green, colour.blue); }

}  // namespace

FileTreePane::FileTreePane(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN) {
    Bind(wxEVT_TREE_SEL_CHANGED, &FileTreePane::OnSelectionChanged, this);
}

void FileTreePane::ShowTree(const FileTree& tree) {
    // Emptying and filling the control is no choice of the user's.
    m_filling = true;
    DeleteAllItems();
    m_items.clear();
    // The old marked item is deleted along with all the others, so its id is dropped rather than
    // recoloured.
    m_marked = wxTreeItemId();
    for (std::size_t i = 0; i < tree.items.size(); ++i) {
        const TreeItem& item = tree.items[i];
        if (i == 0) {
            // The tree control owns each item's data object and deletes it with the item.
            m_items.push_back(AddRoot(ToWx(item.label), -1, -1, new ListingIndex(0)));
            continue;
        }
        // at() throws when the parent has not been added yet, so each parent must come before its
        // children in the listing.
        const wxTreeItemId parent = m_items.at(item.parent);
        m_items.push_back(AppendItem(parent, ToWx(item.label), -1, -1, new ListingIndex(i)));
        Expand(parent);
    }
    m_filling = false;
}

wxTreeItemId FileTreePane::ItemFor(std::size_t index) const {
    return index < m_items.size() ? m_items[index] : wxTreeItemId();
}

void FileTreePane::OnSelectionChanged(wxTreeEvent& event) {
    if (m_filling) return;
    const wxTreeItemId item = event.GetItem();
    MarkSelected(item);
    std::optional<std::size_t> index;
    if (item.IsOk()) {
        // An invalid item, or one without listing data, reports no index.
        if (const auto* data = dynamic_cast<const ListingIndex*>(GetItemData(item))) index = data->Index();
    }
    if (m_onSelection) m_onSelection(index);
}

// The previous item's colours go back to the defaults before the new item is coloured. An invalid
// item only clears the mark.
void FileTreePane::MarkSelected(const wxTreeItemId& item) {
    if (m_marked.IsOk()) {
        SetItemBackgroundColour(m_marked, wxNullColour);
        SetItemTextColour(m_marked, wxNullColour);
    }
    m_marked = item;
    if (!item.IsOk()) return;
    SetItemBackgroundColour(item, ToWxColour(kSelectedItemBackground));
    SetItemTextColour(item, ToWxColour(kSelectedItemText));
}

}  // namespace workbench
