/*
 * Builds the toolkit's menus from the resource menu definitions and derives the texts shown beside
 * their items. Each command entry gets its status-bar prompt and the accelerator key that the
 * program's own accelerator table binds to its command, so the menus show the key the frame's key
 * hook actually reacts to. The prompt and tooltip helpers split one resource string at its first
 * newline: the part before it is the prompt, the part after it is the tooltip.
 */
#include "resources/resource_ids.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/toolkit_ids.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

// Home and End get names; any other key code is shown as its single character, so a table key of
// 'O' reads "O".
std::string KeyName(std::uint16_t key) {
    if (key == resources::kKeyHome) return "Home";
    if (key == resources::kKeyEnd) return "End";
    return std::string(1, static_cast<char>(key));
}

// Recurses into popups, so nested submenus of any depth are built; each created menu is released
// to its parent menu, which then owns it.
void AppendEntries(wxMenu& menu, std::span<const resources::MenuEntry> entries, const resources::ResourceSet& strings) {
    for (const resources::MenuEntry& entry : entries) {
        switch (entry.kind) {
            case resources::MenuEntryKind::Separator: menu.AppendSeparator(); break;
            case resources::MenuEntryKind::Popup: {
                auto popup = std::make_unique<wxMenu>();
                AppendEntries(*popup, entry.children, strings);
                menu.AppendSubMenu(popup.release(), ToWx(entry.text));
                break;
            }
            case resources::MenuEntryKind::Command: {
                std::string label = entry.text;
                // Any key text already in the resource label is cut at the tab; with no tab, find
                // gives npos and the whole label stays.
                label = label.substr(0, label.find('\t'));
                const std::string shortcut = AcceleratorTextFor(entry.command);
                if (!shortcut.empty()) label += "\t" + shortcut;
                // Only the two language commands are checkable; the frame's idle refresh sets
                // their checks from CommandChecked.
                const bool checkable = entry.command == resources::command::kLanguageChinese ||
                                       entry.command == resources::command::kLanguageEnglish;
                menu.Append(ToolkitIdFor(entry.command), ToWx(label), ToWx(CommandPrompt(strings, entry.command)),
                            checkable ? wxITEM_CHECK : wxITEM_NORMAL);
                break;
            }
        }
    }
}

}  // namespace

// Reads the program's resources whatever set is active; the first entry for the command wins, so
// "Ctrl+" plus KeyName, for example "Ctrl+Home". An empty result means the label gets no shortcut.
std::string AcceleratorTextFor(std::uint32_t command) {
    const resources::AcceleratorTableDef* table =
        resources::FindAcceleratorTable(ProgramResources(), resources::kAcceleratorTable);
    if (table == nullptr) return {};
    for (const resources::AccelDef& accel : table->entries) {
        if (accel.command == command) return "Ctrl+" + KeyName(accel.virtualKey);
    }
    return {};
}

// For the string "Open a file\nOpen" this gives "Open a file"; a string without a newline is
// returned whole.
std::string CommandPrompt(const resources::ResourceSet& set, std::uint32_t command) {
    const char* text = resources::FindString(set, command);
    if (text == nullptr) return {};
    const std::string prompt = text;
    return prompt.substr(0, prompt.find('\n'));
}

// For "Open a file\nOpen" this gives "Open"; a string without a newline gives an empty tooltip.
std::string CommandTooltip(const resources::ResourceSet& set, std::uint32_t command) {
    const char* text = resources::FindString(set, command);
    if (text == nullptr) return {};
    const std::string prompt = text;
    const std::size_t cut = prompt.find('\n');
    return cut == std::string::npos ? std::string() : prompt.substr(cut + 1);
}

std::unique_ptr<wxMenuBar> BuildMenuBar(const resources::MenuDef& menu, const resources::ResourceSet& strings) {
    auto bar = std::make_unique<wxMenuBar>();
    for (const resources::MenuEntry& popup : menu.popups) {
        auto items = std::make_unique<wxMenu>();
        AppendEntries(*items, popup.children, strings);
        bar->Append(items.release(), ToWx(popup.text));
    }
    return bar;
}

// Only the entry's children are built; its own text is not used.
std::unique_ptr<wxMenu> BuildPopupMenu(const resources::MenuEntry& entry, const resources::ResourceSet& strings) {
    auto menu = std::make_unique<wxMenu>();
    AppendEntries(*menu, entry.children, strings);
    return menu;
}

}  // namespace workbench
