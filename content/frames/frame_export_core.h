#pragma once
// Writing a texture node as a picture file and a sound node as its Ogg file, without a dialog
// or a box, for the single-frame export and the batch exports alike. Every file is written
// beside its target and renamed over it, so a failure leaves any old file whole.
#include <filesystem>

#include "content/frames/frame_core_result.h"
#include "content/pictures/bgra_picture.h"
#include "engine/pack_tree.h"

namespace content {

// The picture as a file of the format the extension of `target` names (PNG, BMP, JPEG, TIFF,
// WebP, TGA); UnsupportedPictureFormat naming an extension no writer writes; when memory ran
// out for its encoding, EncodeFailed with that failure.
FrameCoreOutcome WritePictureFile(const BgraPicture& picture, const std::filesystem::path& target);

// The top level of the texture node as a picture file (see WritePictureFile).
FrameCoreOutcome ExportTextureAsPicture(const engine::PackNode& node, engine::ByteOrder order,
                                        const std::filesystem::path& target);

// The sound node's Ogg Vorbis bytes, unscrambled, as the file `target`.
FrameCoreOutcome ExportSoundOgg(const engine::PackNode& node, const std::filesystem::path& target);

}  // namespace content
