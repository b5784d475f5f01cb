#pragma once
// Converting every sound file of a folder at once, apart from the open data file: ".g1l" files
// into plain Ogg Vorbis files, and Ogg Vorbis files into ".g1l" files. A ".g1l" file is a
// 28-byte G1L header followed by one ZSND stream.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/alloc_or_warn.h"

namespace content {

enum class SoundFolderDirection {
    G1lToOgg,  // command 32817
    OggToG1l,  // command 32818
};

// The output name for the file `name`, or nullopt when it is not a source file of `direction`:
// its last three characters, lower-cased, must be the source ending, and they give way to the
// output ending ("BGM01.G1L" becomes "BGM01.ogg", "xg1l" becomes "xogg", "g1l" becomes "ogg").
std::optional<std::string> ConvertedSoundFileName(std::string_view name, SoundFolderDirection direction);

// The Ogg bytes of a ".g1l" file: the stream at offset 28 unwrapped, whatever the G1L header
// says. The damaged-sound failure when the file is shorter than its header and a sound header,
// or its stream claims more bytes than the file holds; the allocation failure when memory ran out.
engine::Expected<engine::ByteBuffer> OggOfG1lFile(std::span<const std::uint8_t> g1l);

// A ".g1l" file of one stream: the G1L header written anew, then what WrapSoundStream makes of
// `ogg` with `value`. None when the file would not fit its length word, or, with the allocation
// failure, when memory ran out.
engine::ReportedBytes G1lFileOfOgg(std::span<const std::uint8_t> ogg, std::int32_t value);

// The folder prompt; an empty path when it was cancelled or the choice is no folder.
using FolderChooser = std::function<std::filesystem::path(const std::string& title)>;

struct SoundFolderSummary {
    std::uint32_t converted = 0;
    std::uint32_t failed = 0;  // damaged, unreadable or unwritable: each reported with its path
};

// The whole command: the source and destination prompts, then every source file of the source
// folder converted into the destination folder, each output written beside and renamed, and
// the closing message. `packShown` (nCurPack) chooses the value of the new streams. Files
// that fail are reported one by one and counted in the closing message; the others go on.
SoundFolderSummary ConvertSoundFolder(SoundFolderDirection direction, const FolderChooser& chooseFolder,
                                      std::uint32_t packShown);

}  // namespace content
