#pragma once
// Putting a picture file into a texture node and an Ogg file into a sound node, without a
// dialog or a box, for the single-frame import and the batch imports alike. Each caller states
// its own rules: the single import wants the texture's size and an Ogg signature, the batch
// takes any picture size and any sound file.
#include <cstdint>
#include <filesystem>

#include "content/frames/frame_core_result.h"
#include "engine/pack_tree.h"

namespace content {

struct PictureImportRules {
    bool importRaw = false;     // [TOOLSET] "ImportMode" = "1": store raw 32-bit pixels
    bool sizeMustMatch = true;  // refuse a picture whose size is not the texture's
    // Refuse a picture whose sides the header's size exponents cannot name exactly.
    bool sidesMustBePowersOfTwo = false;
};

struct SoundImportRules {
    std::int32_t valueWord = 0;       // the new header's value word; -1 writes value 0 and flag 1
    bool requireOggSignature = true;  // refuse a file that does not start with "Ogg"
};

// The value word the single-frame import gives a new sound of pack `packNumber`: -1 in the
// packs whose sounds carry the new-sound flag, else 0.
std::int32_t SingleImportValueWord(std::uint32_t packNumber);

// Replaces the texture node `locator` names by the picture at `picture`, converted to the
// texture's block format (or raw pixels), its header kept and its size exponents set.
FrameCoreOutcome ImportPictureIntoTexture(engine::CPackTree& pack, const engine::PackLocator& locator,
                                          const std::filesystem::path& picture,
                                          const PictureImportRules& rules);

// Replaces the sound node `locator` names by a stream wrapped around the Ogg file at `ogg`; when
// memory ran out, the outcome holds the allocation failure.
FrameCoreOutcome ImportOggIntoSound(engine::CPackTree& pack, const engine::PackLocator& locator,
                                    const std::filesystem::path& ogg, const SoundImportRules& rules);

}  // namespace content
