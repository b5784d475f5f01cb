#pragma once
// Finding a file a user named in a folder whatever the letter case of its name, as Windows
// finds it: an editor may save "00000005_00002.BMP" where "00000005_00002.bmp" is looked for.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace platform {

// The regular files of one folder, listed once, so that each look-up costs the same however
// many files the folder holds. A link counts as the regular file it leads to; a link to a
// folder or to nothing does not count. Files added or removed later are not seen.
class FolderFileIndex {
  public:
    // The names `keep` accepts (every name when it is empty); an empty index when the folder
    // cannot be read.
    explicit FolderFileIndex(const std::filesystem::path& folder,
                             const std::function<bool(std::string_view)>& keep = {});

    // The file `name` in the folder: the exact name when it is there, else the first name (in
    // name order) that differs from it only in ASCII letter case. A name that is empty, "." or
    // "..", or holds a path separator, finds nothing.
    std::optional<std::filesystem::path> Find(std::string_view name) const;

    // Calls `visit` with every name listed (UTF-8), its ASCII letters in lower case.
    template <class Visit>
    void ForEachLowerCaseName(Visit visit) const {
        for (const auto& entry : m_firstByLowerName) visit(entry.first);
    }

  private:
    std::filesystem::path m_folder;
    // Each name by its lower-cased form; of names that differ only in case, the first in name
    // order. The name is left empty when it is its lower-cased form, which most names are.
    std::unordered_map<std::string, std::string> m_firstByLowerName;
    // The names whose lower-cased form another name shares (rare), each found by its exact name.
    std::unordered_set<std::string> m_caseVariants;
};

}  // namespace platform
