/*
 * Constexpr builders that fill the record structs in field order, so each table entry reads as one
 * call.
 */
#pragma once
// Short forms for writing the resource tables.
#include "resources/resource_ids.h"
#include "resources/resource_model.h"

namespace resources::tables {

constexpr MenuEntry Item(std::uint32_t command, const char* text) {
    return {MenuEntryKind::Command, command, text, {}};
}
constexpr MenuEntry Separator() { return {MenuEntryKind::Separator, 0, "", {}}; }
constexpr MenuEntry Popup(const char* text, std::span<const MenuEntry> children) {
    return {MenuEntryKind::Popup, 0, text, children};
}

constexpr ControlDef Control(std::int32_t id, ControlKind kind, const char* text, std::int16_t x,
                             std::int16_t y, std::int16_t width, std::int16_t height,
                             std::uint32_t flags = 0) {
    // Leaves image at 0; only Picture sets it.
    return {id, kind, text, x, y, width, height, flags, 0};
}
constexpr ControlDef Picture(std::uint32_t image, std::int16_t x, std::int16_t y, std::int16_t width,
                             std::int16_t height) {
    // A picture gets the shared kStatic id and no text. Its bitmap number goes in image, which the
    // parity check compares.
    return {control::kStatic, ControlKind::Picture, "", x, y, width, height, 0, image};
}

// The font of the working dialogs and that of the About box.
inline constexpr char kDialogFont[] = "宋体";
// The About dialog uses this font; every other dialog uses kDialogFont.
inline constexpr char kAboutFont[] = "MS Shell Dlg";

}  // namespace resources::tables
