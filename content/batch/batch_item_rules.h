#pragma once
// How one numbered file replaces one item of the loaded pack in a batch import: a picture goes
// into a texture, an Ogg file into a sound, a model file into a model.
#include <cstdint>
#include <string>

#include "content/batch/batch_names.h"
#include "engine/pack_tree.h"

namespace content {

enum class ItemImport {
    Replaced,  // the item's node holds the file's content; the pack is modified
    Skipped,   // no such file, a file that cannot be read, or a node of another kind
    Refused,   // the file was not taken, and a message naming it has been shown
};

// Item `item` of pack `pack`: "<folder>%.8d_%.5d.bmp" when it exists, else the ".png", into the
// texture `locator` names (a sound frame takes no picture). Any size whose sides are powers of
// two is taken; the size exponents follow the picture. `importRaw` stores raw 32-bit pixels.
ItemImport ImportBatchPicture(engine::CPackTree& pack, const engine::PackLocator& locator,
                              const BatchFolderFiles& folder, std::uint32_t packNumber, std::uint32_t item,
                              bool importRaw);

// "<folder>%.8d_%.5d.ogg", any content, wrapped as a sound stream that keeps the value word of
// the stream it replaces.
ItemImport ImportBatchSound(engine::CPackTree& pack, const engine::PackLocator& locator,
                            const BatchFolderFiles& folder, std::uint32_t packNumber, std::uint32_t item);

// "<folder>%.8d_%.5d.g1m", its bytes unchanged and whole.
ItemImport ImportBatchModel(engine::CPackTree& pack, const engine::PackLocator& locator,
                            const BatchFolderFiles& folder, std::uint32_t packNumber, std::uint32_t item);

}  // namespace content
