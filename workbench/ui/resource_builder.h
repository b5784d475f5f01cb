#pragma once
// Turns the resource tables into toolkit objects: menus, pictures and dialog controls.
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <string>

#include "resources/resource_model.h"

class wxDialog;

namespace workbench {

// The menu bar of `menu`; each shortcut shown is the one of the program's accelerator table,
// and each item's help text is the command's prompt from `strings`.
std::unique_ptr<wxMenuBar> BuildMenuBar(const resources::MenuDef& menu, const resources::ResourceSet& strings);
// The popup `entry` (a popup of a menu) as a menu of its own, for a context menu.
std::unique_ptr<wxMenu> BuildPopupMenu(const resources::MenuEntry& entry, const resources::ResourceSet& strings);

// The shortcut text of a command in the program's accelerator table ("Ctrl+Home"), or empty.
std::string AcceleratorTextFor(std::uint32_t command);

// A picture painted at `width` by `height`, its alpha kept for icons and dropped otherwise.
wxImage PaintedImage(const resources::ImageDef& image, std::uint32_t width, std::uint32_t height);
wxBitmap PaintedBitmap(const resources::ImageDef& image);
// Icon `id` at 32 and 38 pixels from the active set, else from the program's, else blank.
wxBitmapBundle ToolbarIcon(std::uint32_t id);

// The command's status-bar prompt (before the "\n" of its string) and its tooltip (after it).
std::string CommandPrompt(const resources::ResourceSet& set, std::uint32_t command);
std::string CommandTooltip(const resources::ResourceSet& set, std::uint32_t command);

// The address a link control opens; empty makes it plain text.
using LinkAddressFor = std::function<std::string(std::int32_t controlId)>;

// Lays out `definition`'s controls in `dialog`, converting dialog units with the dialog's font.
void BuildDialogControls(wxDialog& dialog, const resources::DialogDef& definition, const LinkAddressFor& linkAddress);
// The toolkit style of a dialog of this definition.
long DialogStyleFor(const resources::DialogDef& definition);

}  // namespace workbench
