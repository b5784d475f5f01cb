// The entry point of the English resource module.
#include "resources/enu/set_enu.h"
#include "resources/pictures/image_tables.h"

#ifdef _WIN32
#define QUARNEL_MODULE_EXPORT __declspec(dllexport)
#else
#define QUARNEL_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" QUARNEL_MODULE_EXPORT const resources::ResourceSet* QuarnelGetResourceSet(
    std::uint32_t abiVersion) {
    using namespace resources;
    if (abiVersion != kResourceAbiVersion) return nullptr;
    // Accelerators and the sound picture always come from the program, so the module has none.
    static const ResourceSet set{
        kResourceAbiVersion, sizeof(ResourceSet), kLanguageEnglish,          enu::Menus(), {},
        enu::Dialogs(),      enu::Strings(),      pictures::LanguageImages()};
    return &set;
}
