#pragma once
// One exported file of a batch export: a picture as a 32-bit top-down BMP, a sound as its Ogg
// payload, a model as its bytes, a whole pack as its decoded stored entry. Each writes the whole
// file beside the target and renames it over. A failure shows no box: the result says why, and
// the batch lists it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/pictures/bgra_picture.h"
#include "engine/byte_reader.h"
#include "engine/pack_tree.h"

namespace content {

// The batch export's own BMP: a 54-byte header (file size w x h x 4 + 54, height -h, 32 bits,
// no compression, zero resolutions), then the pixels B, G, R, A with the rows back to back.
// nullopt when the picture holds fewer bytes than its size or the size does not fit the words.
std::optional<engine::ByteBuffer> BuildBatchBmp(const BgraPicture& picture);

enum class ItemExport {
    Written,     // the file holds the item
    Skipped,     // nothing of the kind to write (a sound among the frames): no file, no message
    Failed,      // the item cannot be exported (damaged, or of an unknown kind): no file
    Unwritable,  // the file could not be written; any old file there is whole
};

struct ItemExportResult {
    ItemExportResult(ItemExport outcome, std::string_view reason = {}, std::string detail = {})
        : outcome(outcome), reason(reason), detail(std::move(detail)) {}

    ItemExport outcome;
    std::string_view reason;  // Failed and Unwritable: the text a box would show (to be translated)
    std::string detail;       // what follows the reason (the file that could not be read)
};

// A frame of the pack: a texture decoded to the BMP above; a sound is skipped.
ItemExportResult ExportPictureItem(const engine::PackNode& node, engine::ByteOrder order,
                                   const std::filesystem::path& file);
// A ZSND sound's Ogg payload, descrambled; a stream shorter than its length word is damaged.
ItemExportResult ExportSoundItem(const engine::PackNode& node, const std::filesystem::path& file);
// A model's bytes as they stand.
ItemExportResult ExportModelItem(const engine::PackNode& node, const std::filesystem::path& file);
// The stored entry of `length` bytes at `offset` of `source`, decoded (words in `order`) when it
// is compressed; an entry that runs past the end of `source` cannot be read.
ItemExportResult ExportDataBlock(const std::filesystem::path& source, std::uint64_t offset,
                                 std::uint32_t length, engine::ByteOrder order,
                                 const std::filesystem::path& file);

}  // namespace content
