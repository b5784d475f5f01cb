#pragma once
// What a frame import or export core did. The cores show no box of their own; the single-frame
// commands turn a result into their failures with FrameCoreFailures, the batch decides itself.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/failure.h"

namespace content {

enum class FrameCoreResult {
    Done,                      // the node's data was replaced, or the file was written
    NotATexture,               // the located node is missing or holds no texture
    NotASound,                 // the located node is missing or holds no sound
    DamagedTexture,            // the texture's header names more bytes than the node holds
    DamagedSound,              // the sound stream's length word names more bytes than it holds
    FileUnreadable,            // the picture or Ogg file could not be read or decoded
    UnsupportedPictureFormat,  // the picture file's format is refused, to decode or (by name) to write
    NotOgg,                    // the file does not start with the Ogg signature
    SizeMismatch,              // the picture's size is not the texture's
    SidesNotPowersOfTwo,       // a side of the picture is no power of two, or above 32768
    ConversionFailed,          // the texture converter failed or timed out, or memory ran out (its failures)
    StreamTooLong,             // the Ogg file does not fit a sound stream's length word, or memory ran out
    EncodeFailed,              // the picture could not be written in the format the file name asks for
    WriteFailed,               // the target file could not be written; any old file there is whole
    NodeNotReplaced,           // the pack refused the new data; nothing changed
};

// A core's result and, for UnsupportedPictureFormat, the refused format's name, so that no
// caller reads the picture file again to name it; for a core stopped by a deeper call (memory
// ran out, the converter failed), that call's failures in their order, shown before the core's own
// message.
struct FrameCoreOutcome {
    FrameCoreOutcome(FrameCoreResult result = FrameCoreResult::Done, std::string refusedFormat = {})
        : result(result), refusedFormat(std::move(refusedFormat)) {}
    FrameCoreOutcome(FrameCoreResult result, engine::Failure deeperFailure)
        : result(result), deeperFailures{std::move(deeperFailure)} {}
    FrameCoreOutcome(FrameCoreResult result, std::vector<engine::Failure> deeperFailures)
        : result(result), deeperFailures(std::move(deeperFailures)) {}

    FrameCoreResult result;
    std::string refusedFormat;
    std::vector<engine::Failure> deeperFailures;
};

// The single-frame commands' failures for `outcome`, in the order they are shown: the deeper
// call's, then the command's own message (none for Done, nor for a core stopped by a deeper
// call that tells why itself); `file` is the path named by the export messages.
std::vector<engine::Failure> FrameCoreFailures(const FrameCoreOutcome& outcome,
                                               const std::filesystem::path& file);

}  // namespace content
