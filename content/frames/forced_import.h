#pragma once
// The forced import (command 32815): the texture import without the size test, so a picture of
// any size replaces the shown texture and the header takes the picture's size. The command is
// always disabled, so nothing reaches this yet; its texts are never translated.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "content/frames/frame_transfer.h"
#include "engine/pack_tree.h"

namespace content {

// As ImportFrame for a texture, but any picture size is taken. With `logOut` ([TOOLSET]
// "LOGOUT" = "1") a successful import also writes the texture alone in a copy of its G1T
// container to FaceTempPath. On Done the caller raises save and revert; on every result it shows
// the current frame again.
FrameTransferResult ForceImportFrame(engine::CPackTree& pack, const ShownFrame& shown, bool importRaw,
                                     bool logOut, FilePrompts& prompts, FrameTransferMemory& memory);

// The stored form of a G1T container of the texture alone, its header taken from the texture's
// parent; nullopt when the parent is no G1T container or it cannot be built.
std::optional<engine::ByteBuffer> SingleTextureContainer(engine::CPackTree& pack,
                                                         const engine::PackLocator& texture);

// <program folder>/facetemp/<pack, 5 digits>/<frame, 5 digits>.data
std::filesystem::path FaceTempPath(std::uint32_t packNumber, std::uint32_t frameNumber);

}  // namespace content
