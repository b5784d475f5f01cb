/*
 * Chooses the resource set the windows are built from. A null g_activeSet means the built-in set.
 * UseEnglishResourceModule replaces it with the set that the English module's entry point returns,
 * but only once ResourceSetMismatch finds nothing wrong with it. The library's owner is kept in
 * g_englishModule next to the pointer, because the set is reached through the module and must not
 * outlive it.
 */
#include "workbench/core/resource_selection.h"

#include <cstdio>
#include <memory>

#include "platform/dynamic_library.h"
#include "platform/program_folder.h"
#include "resources/resource_parity.h"

namespace workbench {
namespace {

std::unique_ptr<platform::DynamicLibrary> g_englishModule;
const resources::ResourceSet* g_activeSet = nullptr;

}  // namespace

const resources::ResourceSet& ActiveResources() {
    return g_activeSet ? *g_activeSet : resources::BuiltInResourceSet();
}

const resources::ResourceSet& ProgramResources() { return resources::BuiltInResourceSet(); }

std::filesystem::path EnglishModulePath() {
    return platform::ProgramFolder() / "Plugins" / platform::SharedLibraryFileName("LANGDLL_ENU");
}

bool UseEnglishResourceModule() {
    // Once switched, a later call returns true without loading the module again or replacing the
    // set.
    if (g_activeSet != nullptr) return true;
    const std::filesystem::path path = EnglishModulePath();
    std::unique_ptr<platform::DynamicLibrary> module = platform::DynamicLibrary::Load(path);
    if (!module) return false;
    const auto entry =
        reinterpret_cast<resources::ResourceSetEntryPoint>(module->Symbol(resources::kResourceSetEntryPoint));
    // A missing entry point and a null return both lead to the text "no resource set", so a
    // rejection always prints a reason.
    const resources::ResourceSet* set = entry ? entry(resources::kResourceAbiVersion) : nullptr;
    const std::string mismatch =
        set ? resources::ResourceSetMismatch(resources::BuiltInResourceSet(), *set) : "no resource set";
    if (!mismatch.empty()) {
        std::fprintf(stderr, "%s does not match the program (%s); using the built-in resources\n",
                     path.c_str(), mismatch.c_str());
        // On this path and on a failed load, the local owner is dropped and the globals keep the
        // built-in set.
        return false;
    }
    g_englishModule = std::move(module);
    g_activeSet = set;
    return true;
}

bool EnglishModuleLoaded() { return g_activeSet != nullptr; }

void ResetResourceSelectionForTests() {
    // The pointer is cleared before the owner is reset, so ActiveResources never hands out a set
    // from a released module.
    g_activeSet = nullptr;
    g_englishModule.reset();
}

}  // namespace workbench
