/*
 * Hands out the shared built-in picture table as this set's images.
 */
#include "resources/pictures/image_tables.h"
#include "resources/zhs/set_zhs.h"

namespace resources::zhs {

std::span<const ImageDef> Images() { return pictures::BuiltInImages(); }

}  // namespace resources::zhs
