#pragma once
// How one numbered file replaces one item of the loaded pack in a batch import: a picture goes
// into a texture, an Ogg file into a sound, a model file into a model.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/batch/batch_names.h"
#include "engine/pack_tree.h"

namespace content {

// The reason of a picture the texture converter could not turn into block data.
inline constexpr std::string_view kPictureNotConvertedText = "图片转换失败，该图片没有导入：\n ";

enum class ItemImport {
    Replaced,  // the item's node holds the file's content; the pack is modified
    Skipped,   // no such file, or a node of another kind
    Refused,   // the file was not taken, for the reason the result gives
};

struct ItemImportResult {
    ItemImportResult() = default;
    ItemImportResult(ItemImport outcome, std::filesystem::path file = {}, std::string_view reason = {},
                     std::string detail = {})
        : outcome(outcome), file(std::move(file)), reason(reason), detail(std::move(detail)) {}

    ItemImport outcome = ItemImport::Skipped;
    std::filesystem::path file;  // the numbered file that was refused
    std::string_view reason;     // why, as the text a box would show (to be translated)
    std::string detail;          // what follows the reason (the refused format's name)
};

// Item `item` of pack `pack`: "<folder>%.8d_%.5d.bmp" when it exists, else the ".png", into the
// texture `locator` names (a sound frame takes no picture). Any size whose sides are powers of
// two is taken; the size exponents follow the picture. `importRaw` stores raw 32-bit pixels.
// A picture that cannot be stored faithfully is refused with its reason; no box is shown.
ItemImportResult ImportBatchPicture(engine::CPackTree& pack, const engine::PackLocator& locator,
                                    const BatchFolderFiles& folder, std::uint32_t packNumber,
                                    std::uint32_t item, bool importRaw);

// "<folder>%.8d_%.5d.ogg", any content, wrapped as a sound stream that keeps the value word of
// the stream it replaces. A file that cannot be read, or is too long for a stream, is refused.
ItemImportResult ImportBatchSound(engine::CPackTree& pack, const engine::PackLocator& locator,
                                  const BatchFolderFiles& folder, std::uint32_t packNumber,
                                  std::uint32_t item);

// "<folder>%.8d_%.5d.g1m", its bytes unchanged and whole; a file that cannot be read is refused.
ItemImportResult ImportBatchModel(engine::CPackTree& pack, const engine::PackLocator& locator,
                                  const BatchFolderFiles& folder, std::uint32_t packNumber,
                                  std::uint32_t item);

}  // namespace content
