#pragma once
// What a frame import or export core did. The cores show no box of their own; the single-frame
// commands turn a result into their failure with FrameCoreFailure, the batch decides itself.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/failure.h"

namespace content {

enum class FrameCoreResult {
    Done,                      // the node's data was replaced, or the file was written
    NotATexture,               // the located node is missing or holds no texture
    NotASound,                 // the located node is missing or holds no sound
    DamagedTexture,            // the texture's header names more bytes than the node holds
    DamagedSound,              // the sound stream's length word names more bytes than it holds
    FileUnreadable,            // the picture or Ogg file could not be read or decoded
    UnsupportedPictureFormat,  // the picture file is of a format this program refuses to decode
    NotOgg,                    // the file does not start with the Ogg signature
    SizeMismatch,              // the picture's size is not the texture's
    SidesNotPowersOfTwo,       // a side of the picture is no power of two, or above 32768
    ConversionFailed,          // the texture converter failed or timed out, or memory ran out (its own box)
    StreamTooLong,             // the Ogg file does not fit a sound stream's length word, or memory ran out
    EncodeFailed,              // the picture could not be written in the format the file name asks for
    WriteFailed,               // the target file could not be written; any old file there is whole
    NodeNotReplaced,           // the pack refused the new data; nothing changed
};

// A core's result and, for UnsupportedPictureFormat, the refused format's name, so that no
// caller reads the picture file again to name it; for a core stopped by a deeper call (memory
// ran out), that call's failure.
struct FrameCoreOutcome {
    FrameCoreOutcome(FrameCoreResult result = FrameCoreResult::Done, std::string refusedFormat = {})
        : result(result), refusedFormat(std::move(refusedFormat)) {}
    FrameCoreOutcome(FrameCoreResult result, engine::Failure deeperFailure)
        : result(result), deeperFailure(std::move(deeperFailure)) {}

    FrameCoreResult result;
    std::string refusedFormat;
    std::optional<engine::Failure> deeperFailure;
};

// The single-frame commands' failure for `outcome` (none for Done; the deeper call's failure, if
// any, for a core it stopped); `file` is the path named by the export messages.
std::optional<engine::Failure> FrameCoreFailure(const FrameCoreOutcome& outcome,
                                                const std::filesystem::path& file);

}  // namespace content
