/*
 * Lists a folder's regular files once and answers case-insensitive look-ups from memory. The
 * constructor groups names by their ASCII-lowered form and keeps the byte-wise smallest spelling
 * of each group. It also records every spelling of a group that has more than one. Find prefers
 * the exact spelling and falls back to the stored smallest one.
 */
#include "platform/file_lookup.h"

#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace platform {
namespace {

// A name that stays inside the folder: one plain entry name.
bool IsPlainEntryName(std::string_view name) {
    // Rejecting separators, NUL, "." and ".." keeps Find from joining anything but a single entry
    // name onto m_folder.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

FolderFileIndex::FolderFileIndex(const std::filesystem::path& folder,
                                 const std::function<bool(std::string_view)>& keep)
    : m_folder(folder) {
    VisitFolderFiles(folder, [this, &keep](std::string_view name) {
        if (keep && !keep(name)) return;
        std::string lower = LowerAsciiText(name);
        const bool isLower = lower == name;
        // A new entry starts with an empty value, meaning the key itself is the first name.
        auto [first, added] = m_firstByLowerName.try_emplace(std::move(lower));
        if (added) {
            if (!isLower) first->second = name;
            return;
        }
        // When a second spelling of a lowered name arrives, both spellings go to m_caseVariants,
        // so each can still be found by its exact name.
        const std::string firstName = first->second.empty() ? first->first : first->second;
        m_caseVariants.insert(firstName);
        m_caseVariants.emplace(name);
        // The comparison is byte order, so upper case sorts first: with "a.bmp" listed before
        // "A.BMP", "A.BMP" < "a.bmp" and becomes the stored first name.
        if (name < firstName) first->second = isLower ? std::string() : std::string(name);
    });
}

std::optional<std::filesystem::path> FolderFileIndex::Find(std::string_view name) const {
    if (!IsPlainEntryName(name)) return std::nullopt;
    const auto first = m_firstByLowerName.find(LowerAsciiText(name));
    if (first == m_firstByLowerName.end()) return std::nullopt;
    const std::string& firstName = first->second.empty() ? first->first : first->second;
    // A name with no other spelling matches through firstName; only colliding spellings need
    // m_caseVariants.
    if (firstName == name || m_caseVariants.contains(std::string(name))) return m_folder / PathFromUtf8(name);
    return m_folder / PathFromUtf8(firstName);
}

}  // namespace platform
