#pragma once
// The picture tables of the two resource sets.
#include <span>

#include "resources/resource_model.h"

namespace resources::pictures {

// Icons, splash and About picture: what a language set supplies.
std::span<const ImageDef> LanguageImages();
// The same plus the sound picture, which only the program carries.
std::span<const ImageDef> BuiltInImages();

}  // namespace resources::pictures
