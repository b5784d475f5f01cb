#pragma once
// One exported file of a batch export: a picture as a 32-bit top-down BMP, a sound as its Ogg
// payload, a model as its bytes, a whole pack as its decoded stored entry. Each writes the whole
// file beside the target and renames it over, and reports its own failure once, with the path.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "content/bgra_picture.h"
#include "engine/byte_reader.h"
#include "engine/pack_tree.h"

namespace content {

// The batch export's own BMP: a 54-byte header (file size w x h x 4 + 54, height -h, 32 bits,
// no compression, zero resolutions), then the pixels B, G, R, A with the rows back to back.
// nullopt when the picture holds fewer bytes than its size or the size does not fit the words.
std::optional<engine::ByteBuffer> BuildBatchBmp(const BgraPicture& picture);

enum class ItemExport {
    Written,  // the file holds the item
    Skipped,  // nothing of the kind to write (a sound among the frames): no file, no message
    Failed,   // no file; a message has been shown
};

// A frame of the pack: a texture decoded to the BMP above; a sound is skipped.
ItemExport ExportPictureItem(const engine::PackNode& node, engine::ByteOrder order,
                             const std::filesystem::path& file);
// A ZSND sound's Ogg payload, descrambled; a stream shorter than its length word gets the
// damaged-sound box and no file.
ItemExport ExportSoundItem(const engine::PackNode& node, const std::filesystem::path& file);
// A model's bytes as they stand.
ItemExport ExportModelItem(const engine::PackNode& node, const std::filesystem::path& file);
// The stored entry of `length` bytes at `offset` of `source`, decoded when it is compressed.
ItemExport ExportDataBlock(const std::filesystem::path& source, std::uint64_t offset, std::uint32_t length,
                           const std::filesystem::path& file);

}  // namespace content
