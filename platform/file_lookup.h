#pragma once
// Finding a file a user named in a folder whatever the letter case of its name, as Windows
// finds it: an editor may save "00000005_00002.BMP" where "00000005_00002.bmp" is looked for.
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The regular file `name` in `folder`: the exact name when it exists, else the first entry (in
// name order) that differs from it only in ASCII letter case. Links are never followed, and a
// name that is empty, "." or "..", or holds a path separator, finds nothing.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view name);

}  // namespace platform
