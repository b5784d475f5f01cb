#pragma once
// A shared library loaded by full path (never by a search), unloaded by the destructor.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
public:
    static std::unique_ptr<DynamicLibrary> Load(const std::filesystem::path& fullPath);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The address of an exported symbol, or nullptr.
    void* Symbol(const std::string& name) const;

private:
    explicit DynamicLibrary(void* handle) : m_handle(handle) {}
    void* m_handle;
};

// The file name a module of this base name has on this platform ("X.so", "X.dll").
std::string SharedLibraryFileName(const std::string& baseName);

}  // namespace platform
