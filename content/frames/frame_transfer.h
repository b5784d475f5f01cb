#pragma once
// Import and export of the frame the preview shows: a texture from or to a picture file, a
// sound from or to an Ogg Vorbis file. Both run on the UI thread over the current pack; every
// message goes through platform::ShowMessage, every dialog through FilePrompts.
#include <cstdint>
#include <string>

#include "content/file_prompts.h"
#include "engine/pack_tree.h"

namespace content {

// What the view remembers of the last confirmed dialog (never used to preset one).
struct FrameTransferMemory {
    std::string lastPath;  // m_strLastPath: the chosen path, ".ogg" appended by a sound export
    std::string lastExt;   // m_strLastExt: the extension of the last sound export, lower case
};

// The frame being acted on and what the settings decide for it.
struct ShownFrame {
    std::uint32_t frameNumber = 0;  // nCurFrame: 1-based position in the pack's frame list
    std::uint32_t packNumber = 0;   // nCurPack: 1-based (always 1 for a loose file)
};

enum class FrameTransferResult {
    Done,       // imported (the node and the pack are modified) or exported
    Cancelled,  // the dialog was cancelled: nothing changed, nothing shown
    Refused,    // a message has been shown; the node and the pack are as they were
};

// Replaces the shown frame's data from a file of the user's choice. `importRaw` is [TOOLSET]
// "ImportMode" = "1": pictures are stored as raw 32-bit pixels whatever the texture's format.
// On Done the caller raises save and revert; on every result it shows the current frame again.
FrameTransferResult ImportFrame(engine::CPackTree& pack, const ShownFrame& shown, bool importRaw,
                                FilePrompts& prompts, FrameTransferMemory& memory);

// Writes the shown frame to a file of the user's choice: a texture as a picture in the format its
// extension names (".png" appended to a name without one), a sound as its Ogg Vorbis bytes (".ogg"
// appended unless the extension is "ogg"). Changes no flag and shows no frame.
FrameTransferResult ExportFrame(engine::CPackTree& pack, const ShownFrame& shown, FilePrompts& prompts,
                                FrameTransferMemory& memory);

}  // namespace content
