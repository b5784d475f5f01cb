#include "content/batch/batch_names.h"

#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/file_lookup.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace content {
namespace {

// "*" and "?" as a file search reads them; the last "*" is retried at every later position.
bool NameMatches(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || platform::LowerAscii(pattern[p]) == platform::LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

struct SplitName {
    std::string folder;
    std::string leaf;
};

SplitName SplitAtLastSeparator(const std::string& name) {
    const std::size_t cut = name.find_last_of(platform::kPathSeparator);
    if (cut == std::string::npos) return {".", name};
    return {name.substr(0, cut + 1), name.substr(cut + 1)};
}

std::string NumberedName(const char* format, std::uint32_t pack, std::uint32_t item = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, pack, item);
    return text;
}

}  // namespace

std::string BatchFolderWithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
    return folder;
}

std::string BatchItemFileName(const std::string& folder, std::uint32_t pack, std::uint32_t item,
                              std::string_view extension) {
    return folder + NumberedName("%.8u_%.5u", pack, item) + std::string(extension);
}

std::string BatchDataBlockFileName(const std::string& folder, std::uint32_t pack) {
    return BatchFolderWithSeparator(folder) + NumberedName("%.8u.data", pack);
}

std::string BatchPackPattern(const std::string& folder, std::uint32_t pack, std::string_view extension) {
    return folder + NumberedName("%.8u_*", pack) + std::string(extension);
}

bool AnyFileMatches(const std::string& pattern) {
    const SplitName split = SplitAtLastSeparator(pattern);
    for (const platform::FolderEntry& entry : platform::ListFolder(platform::PathFromUtf8(split.folder)))
        if (!entry.isFolder && !entry.isLink && NameMatches(entry.name, split.leaf)) return true;
    return false;
}

std::optional<std::filesystem::path> FindBatchFile(const std::string& name) {
    const SplitName split = SplitAtLastSeparator(name);
    return platform::FindFileIgnoringCase(platform::PathFromUtf8(split.folder), split.leaf);
}

}  // namespace content
