#include "platform/file_lookup.h"

#include <system_error>

#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace platform {
namespace {

// A name that stays inside the folder: one plain entry name.
bool IsPlainEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A regular file itself, not a link to one.
bool IsUnlinkedRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

}  // namespace

std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view name) {
    if (!IsPlainEntryName(name)) return std::nullopt;
    const std::filesystem::path exact = folder / PathFromUtf8(name);
    if (IsUnlinkedRegularFile(exact)) return exact;
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (entry.isFolder || entry.isLink || !EqualsIgnoringAsciiCase(entry.name, name)) continue;
        const std::filesystem::path found = folder / PathFromUtf8(entry.name);
        if (IsUnlinkedRegularFile(found)) return found;
    }
    return std::nullopt;
}

}  // namespace platform
