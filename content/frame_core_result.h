#pragma once
// What a frame import or export core did. The cores show no box of their own; the single-frame
// commands turn a result into their message with ShowFrameCoreMessage, the batch decides itself.
#include <filesystem>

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

// The single-frame commands' message for `result` (none for Done, or when a deeper call has
// shown its own box); `file` is the path named by the export messages.
void ShowFrameCoreMessage(FrameCoreResult result, const std::filesystem::path& file);

}  // namespace content
