/*
 * Builds the Chinese resource set once, on the first call, from the zhs tables, and returns that
 * same instance afterwards.
 */
#include "resources/zhs/set_zhs.h"

namespace resources {

const ResourceSet& BuiltInResourceSet() {
    static const ResourceSet set{
        kResourceAbiVersion,      sizeof(ResourceSet), kLanguageChinese, zhs::Menus(),
        zhs::AcceleratorTables(), zhs::Dialogs(),      zhs::Strings(),   zhs::Images()};
    return set;
}

}  // namespace resources
