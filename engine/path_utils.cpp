/*
 * Finds the program folder as UTF-8 text and splits path texts at the last platform separator into
 * folder, file name, title and extension. Every result is a fresh string; none of these checks the
 * disk.
 */
#include "engine/path_utils.h"

#include "platform/path_text.h"
#include "platform/program_folder.h"

namespace engine {

using platform::kPathSeparator;

std::string GetExeFolder() {
    // Trailing separators are stripped, though a single leading one stays.
    return TrimTrailingBackslashes(platform::Utf8FromPath(platform::ProgramFolder()));
}

std::string GetExeFolderWithSlash() {
    std::string folder = GetExeFolder();
    // An empty folder becomes the separator alone.
    if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
    return folder;
}

std::string PathGetFileName(std::string_view path) {
    const std::size_t cut = path.rfind(kPathSeparator);
    // No separator gives the whole text back; "a/b.txt" gives "b.txt".
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string PathGetFolder(std::string_view path) {
    const std::size_t cut = path.rfind(kPathSeparator);
    // "a/b.txt" gives "a/"; a text without a separator gives an empty folder.
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string PathGetExtension(std::string_view path) {
    const std::string name = PathGetFileName(path);
    // Dots in folder names are ignored because only the file name is searched; "a.tar.gz" gives
    // "gz".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string PathGetTitle(std::string_view path) {
    const std::string name = PathGetFileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string TrimTrailingBackslashes(std::string path) {
    while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
    return path;
}

}  // namespace engine
