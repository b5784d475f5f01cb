/*
 * Finds a record by id in one table of a ResourceSet. Every kind of record goes through the same
 * linear FindById scan.
 */
#include <algorithm>

#include "resources/resource_model.h"

namespace resources {
namespace {

// Returns the first record with the id, so a repeated id hides the later ones. Returns null when
// nothing matches, including on an empty table.
template <typename Record>
const Record* FindById(std::span<const Record> records, std::uint32_t id) {
    const auto found =
        std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

const MenuDef* FindMenu(const ResourceSet& set, std::uint32_t id) { return FindById(set.menus, id); }

const AcceleratorTableDef* FindAcceleratorTable(const ResourceSet& set, std::uint32_t id) {
    return FindById(set.acceleratorTables, id);
}

const DialogDef* FindDialog(const ResourceSet& set, std::uint32_t id) { return FindById(set.dialogs, id); }

const char* FindString(const ResourceSet& set, std::uint32_t id) {
    const StringDef* found = FindById(set.strings, id);
    // A missing string gives null, not an empty text.
    return found ? found->text : nullptr;
}

const ImageDef* FindImage(const ResourceSet& set, std::uint32_t id) { return FindById(set.images, id); }

}  // namespace resources
