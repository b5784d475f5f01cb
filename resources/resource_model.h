#pragma once
// The resource tables: plain records with UTF-8 texts, addressed by number. The built-in
// Chinese set is linked into the program; the English set lives in the module "LANGDLL_ENU"
// and is handed over by its entry point with the same record layout.
#include <cstdint>
#include <span>

namespace resources {

inline constexpr std::uint32_t kResourceAbiVersion = 1;
inline constexpr char kResourceSetEntryPoint[] = "QuarnelGetResourceSet";
inline constexpr std::uint16_t kLanguageChinese = 2052;
inline constexpr std::uint16_t kLanguageEnglish = 1033;

enum class MenuEntryKind : std::uint8_t { Command, Separator, Popup };

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Separator;
    std::uint32_t command = 0;
    const char* text = "";  // "&" marks the mnemonic; a tab precedes the shortcut shown
    std::span<const MenuEntry> children;
};

struct MenuDef {
    std::uint32_t id = 0;
    std::span<const MenuEntry> popups;
};

// Virtual-key numbers of the accelerator keys: letters are their capitals.
inline constexpr std::uint16_t kKeyEnd = 0x23;
inline constexpr std::uint16_t kKeyHome = 0x24;

struct AccelDef {
    std::uint16_t virtualKey = 0;  // always with Ctrl held
    std::uint32_t command = 0;
};

struct AcceleratorTableDef {
    std::uint32_t id = 0;
    std::span<const AccelDef> entries;
};

enum class ControlKind : std::uint8_t {
    Button,
    DefaultButton,
    Static,
    Edit,
    Radio,
    ProgressBar,
    Picture,
    Link
};

enum ControlFlag : std::uint32_t {
    kNumberOnly = 1,  // an edit that accepts digits alone
    kCentred = 2,     // centred text
    kScrollsHorizontally = 4,
    kBorder = 8,
};

struct ControlDef {
    std::int32_t id = -1;
    ControlKind kind = ControlKind::Static;
    const char* text = "";
    std::int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::uint32_t flags = 0;
    std::uint32_t image = 0;  // the bitmap of a picture control
};

enum DialogStyle : std::uint32_t {
    kSystemMenu = 1,   // has a close box
    kSystemModal = 2,  // stays above every window
};

struct DialogDef {
    std::uint32_t id = 0;
    const char* title = "";
    const char* fontName = "";
    std::uint16_t pointSize = 9;
    std::int16_t width = 0, height = 0;  // dialog units
    std::uint32_t style = 0;
    std::span<const ControlDef> controls;
};

struct StringDef {
    std::uint32_t id = 0;
    const char* text = "";
};

enum class ImageKind : std::uint8_t { Icon, Bitmap, RawPixels };

// Paints width x height pixels of B, G, R, A, rows top-down, into `bgra`. Icons paint at any
// size; bitmaps and raw pictures at their own.
using PaintFunction = void (*)(std::uint32_t width, std::uint32_t height, std::span<std::uint8_t> bgra);

struct ImageDef {
    std::uint32_t id = 0;
    ImageKind kind = ImageKind::Bitmap;
    std::uint32_t width = 0, height = 0;
    PaintFunction paint = nullptr;
};

struct ResourceSet {
    std::uint32_t abiVersion = kResourceAbiVersion;
    std::uint32_t structSize = sizeof(ResourceSet);
    std::uint16_t languageId = 0;
    std::span<const MenuDef> menus;
    std::span<const AcceleratorTableDef> acceleratorTables;
    std::span<const DialogDef> dialogs;
    std::span<const StringDef> strings;
    std::span<const ImageDef> images;
};

// The module's entry point: its set when it was built for `abiVersion`, else null.
using ResourceSetEntryPoint = const ResourceSet* (*)(std::uint32_t abiVersion);

const MenuDef* FindMenu(const ResourceSet& set, std::uint32_t id);
const AcceleratorTableDef* FindAcceleratorTable(const ResourceSet& set, std::uint32_t id);
const DialogDef* FindDialog(const ResourceSet& set, std::uint32_t id);
const char* FindString(const ResourceSet& set, std::uint32_t id);  // null when missing
const ImageDef* FindImage(const ResourceSet& set, std::uint32_t id);

// The Chinese set built into the program.
const ResourceSet& BuiltInResourceSet();

}  // namespace resources
