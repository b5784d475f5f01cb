/*
 * Loads a library with dlopen from an absolute path only, so no search applies. RTLD_NOW resolves
 * its symbols at load, RTLD_LOCAL keeps them from later loads, and the destructor calls dlclose.
 */
#include <dlfcn.h>

#include "platform/dynamic_library.h"

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::filesystem::path& fullPath) {
    if (!fullPath.is_absolute()) return nullptr;
    void* handle = ::dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { ::dlclose(m_handle); }

void* DynamicLibrary::Symbol(const std::string& name) const { return ::dlsym(m_handle, name.c_str()); }

std::string SharedLibraryFileName(const std::string& baseName) { return baseName + ".so"; }

}  // namespace platform
