/*
 * Decides whether a candidate resource set, such as a language module's, lines up with the
 * built-in one. ResourceSetMismatch checks the interface version and struct size first. It then
 * runs the menu, dialog, string and image checks in that order and returns the first non-empty
 * description, for example "dialog 330". Texts are never compared, only required to be present, so
 * translated texts pass.
 */
#include "resources/resource_parity.h"

#include <algorithm>

namespace resources {
namespace {

// For example, Numbered("menu", 128) gives "menu 128".
std::string Numbered(const char* what, std::uint32_t id) {
    return std::string(what) + " " + std::to_string(id);
}

// Recurses into popups. Entries must agree in kind and command at each position, and both texts
// must be non-null.
bool SameEntries(std::span<const MenuEntry> a, std::span<const MenuEntry> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].command != b[i].command || a[i].text == nullptr ||
            b[i].text == nullptr)
            return false;
        if (!SameEntries(a[i].children, b[i].children)) return false;
    }
    return true;
}

// The four-iterator std::equal also fails when the lengths differ. Positions, sizes and texts may
// differ; only the candidate's text must be present.
bool SameControls(std::span<const ControlDef> a, std::span<const ControlDef> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ControlDef& x, const ControlDef& y) {
        return x.id == y.id && x.kind == y.kind && x.flags == y.flags && x.image == y.image &&
               y.text != nullptr;
    });
}

std::string MenuMismatch(const ResourceSet& builtIn, const ResourceSet& candidate) {
    // The counts are compared first. Each built-in menu is then looked up in the candidate by id,
    // so the candidate may list its menus in any order.
    if (builtIn.menus.size() != candidate.menus.size()) return "menu count";
    for (const MenuDef& menu : builtIn.menus) {
        const MenuDef* other = FindMenu(candidate, menu.id);
        if (other == nullptr || !SameEntries(menu.popups, other->popups)) return Numbered("menu", menu.id);
    }
    return {};
}

std::string DialogMismatch(const ResourceSet& builtIn, const ResourceSet& candidate) {
    if (builtIn.dialogs.size() != candidate.dialogs.size()) return "dialog count";
    for (const DialogDef& dialog : builtIn.dialogs) {
        const DialogDef* other = FindDialog(candidate, dialog.id);
        // Dialog size, point size and font name may differ. Title and font must be present, and
        // the style and controls must match.
        if (other == nullptr || other->title == nullptr || other->fontName == nullptr ||
            other->style != dialog.style || !SameControls(dialog.controls, other->controls))
            return Numbered("dialog", dialog.id);
    }
    return {};
}

std::string StringMismatch(const ResourceSet& builtIn, const ResourceSet& candidate) {
    if (builtIn.strings.size() != candidate.strings.size()) return "string count";
    for (const StringDef& string : builtIn.strings) {
        if (FindString(candidate, string.id) == nullptr) return Numbered("string", string.id);
    }
    return {};
}

std::string ImageMismatch(const ResourceSet& builtIn, const ResourceSet& candidate) {
    // There is no count check, so images the candidate adds are ignored. Raw pictures are skipped
    // because the language image table carries no sound picture.
    for (const ImageDef& image : builtIn.images) {
        if (image.kind == ImageKind::RawPixels) continue;  // always the program's own
        const ImageDef* other = FindImage(candidate, image.id);
        // Icons paint at any size, so only bitmaps must match in width and height.
        if (other == nullptr || other->kind != image.kind || other->paint == nullptr ||
            (image.kind == ImageKind::Bitmap &&
             (other->width != image.width || other->height != image.height)))
            return Numbered("image", image.id);
    }
    return {};
}

}  // namespace

std::string ResourceSetMismatch(const ResourceSet& builtIn, const ResourceSet& candidate) {
    // Checked first, so a set built against another layout is rejected before any of its spans are
    // read.
    if (candidate.abiVersion != builtIn.abiVersion || candidate.structSize != builtIn.structSize)
        return "interface version";
    for (auto check : {MenuMismatch, DialogMismatch, StringMismatch, ImageMismatch}) {
        std::string mismatch = check(builtIn, candidate);
        if (!mismatch.empty()) return mismatch;
    }
    return {};
}

}  // namespace resources
