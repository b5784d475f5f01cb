/*
 * Gives the program folder, preferring a path set by SetProgramFolder. The mutex guards only that
 * path; ExecutablePath is called after the lock is released.
 */
#include "platform/program_folder.h"

#include <mutex>

namespace platform {
namespace {

std::mutex g_folderMutex;
std::filesystem::path g_overrideFolder;

}  // namespace

std::filesystem::path ProgramFolder() {
    {
        std::lock_guard lock(g_folderMutex);
        if (!g_overrideFolder.empty()) return g_overrideFolder;
    }
    return ExecutablePath().parent_path();
}

void SetProgramFolder(std::filesystem::path folder) {
    std::lock_guard lock(g_folderMutex);
    g_overrideFolder = std::move(folder);
}

}  // namespace platform
