/*
 * Lists every built-in picture with its id, kind, size in pixels and painter. BuiltInImages()
 * returns the whole table, and LanguageImages() returns all of it but the final entry.
 */
#include "resources/pictures/image_tables.h"

#include "resources/pictures/pictures.h"
#include "resources/resource_ids.h"

namespace resources::pictures {
namespace {

// Every icon entry is 32 x 32. The splash, about picture and sound picture give their own sizes.
constexpr std::uint32_t kIconSize = 32;

// The sound picture comes last: a language set carries everything before it.
const ImageDef kBuiltInImages[] = {
    {image::kApplicationIcon, ImageKind::Icon, kIconSize, kIconSize, PaintApplicationIcon},
    {347, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(0)},
    {348, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(1)},
    {349, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(2)},
    {350, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(3)},
    {351, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(4)},
    {352, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(5)},
    {353, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(6)},
    {354, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(7)},
    {355, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(8)},
    {356, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(9)},
    {357, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(10)},
    {359, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(11)},
    {360, ImageKind::Icon, kIconSize, kIconSize, ToolbarIconPainter(12)},
    {image::kSplash, ImageKind::Bitmap, 800, 600, PaintSplash},
    {image::kAboutPicture, ImageKind::Bitmap, 32, 32, PaintAboutPicture},
    {image::kSoundPicture, ImageKind::RawPixels, 480, 270, PaintSoundPicture},
};

}  // namespace

// The table has 17 entries, so a language set gets 16. Any picture added after kSoundPicture would
// be the one left out instead.
std::span<const ImageDef> LanguageImages() {
    return std::span(kBuiltInImages).first(std::size(kBuiltInImages) - 1);
}
// The full table, sound picture included.
std::span<const ImageDef> BuiltInImages() { return kBuiltInImages; }

}  // namespace resources::pictures
