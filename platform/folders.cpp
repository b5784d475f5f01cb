#include <system_error>

#include "platform/file_steps.h"
#include "platform/folders.h"

namespace platform {

// The standard library creates folders alike on every platform; only the step count is ours.
bool CreateFolders(const std::filesystem::path& folder) {
    CountFileStep();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return IsFolder(folder);
}

}  // namespace platform
