#pragma once
// The one way an edited pack reaches its temporary pack, used by the moves between packs and
// by the save alike: the folder is claimed for the data file first (never one whose marker names
// another file), then the pack is written beside its temporary pack and renamed over it. An
// imported data block claims the folder here too.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/pack_tree.h"

namespace content {

inline constexpr std::string_view kTempPackWriteFailedText =
    "数据包的修改未能写入临时文件，修改仍保留在当前数据包中。";

enum class TempPackWrite {
    Written,        // the temporary pack holds the pack's bytes
    FolderRefused,  // no pack number, or the folder could not be claimed: its message has been shown
    WriteFailed,    // the pack writer could not write the file, and has said so itself
};

enum class TempPackClaim {
    Claimed,        // temporary pack `packNumber` - 1 may be written in the folder
    ForeignFolder,  // the folder holds another data file's edits and is not used
    Refused,        // no pack number, or the folder or its marker could not be made
};

// Claims `folder` for `dataFilePath` before temporary pack `packNumber` - 1 is written there.
// Shows no box: each writer tells of a refusal in its own way.
TempPackClaim ClaimTempPackFolderFor(const std::filesystem::path& folder,
                                     const std::string& dataFilePath, std::uint32_t packNumber);

// Writes `pack` (pack `packNumber`, from 1) to its temporary pack in the folder of
// `dataFileName`, claimed for `dataFilePath`. On every failure the pack keeps its edits in memory.
TempPackWrite WritePackToTempPack(engine::CPackTree& pack, const std::string& dataFileName,
                                  const std::string& dataFilePath, std::uint32_t packNumber);

}  // namespace content
