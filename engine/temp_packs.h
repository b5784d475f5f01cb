#pragma once
// Temporary packs: the stored bytes of edited packs, kept until a save or revert consumes them,
// one file per pack in a folder named after the data file. The folder carries a marker with
// the data file's full path, so that a same-named data file elsewhere never takes its packs.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/byte_reader.h"
#include "engine/failure.h"

namespace engine {

inline constexpr const char* kTempPackFolderName = "temppacks";
inline constexpr const char* kTempPackMarkerName = "datafile.path";

// <program folder>/temppacks/<data file name>/
std::filesystem::path TempPackFolder(const std::string& dataFileName);

// "%.8d.sbd" of the 0-based entry number: 00000000.sbd for pack 1.
std::filesystem::path TempPackPath(const std::filesystem::path& folder, std::uint64_t entryIndex);

enum class TempPackFolderOwner {
    Nobody,     // no folder, one without a marker, or one that holds no temporary pack
    DataFile,   // the marker names the data file
    OtherFile,  // the marker names another file, whose edits the folder holds: they are not used
};

// A folder that holds no temporary pack holds no edit, so whichever file its marker names, it
// is free for the data file.
TempPackFolderOwner OwnerOfTempPackFolder(const std::filesystem::path& folder,
                                          const std::string& dataFilePath);

// Whether the folder holds a temporary pack of any entry.
bool HoldsTempPacks(const std::filesystem::path& folder);

// Creates the folder (with its parents) and its marker for the data file; false when that
// fails or when the folder holds another file's edits.
bool ClaimTempPackFolder(const std::filesystem::path& folder, const std::string& dataFilePath);

// The data file the folder's marker names, as written there; empty without a readable marker.
std::string TempPackFolderMarkedFile(const std::filesystem::path& folder);

// The refusal of a folder that holds another file's edits, which names that file and tells how
// to go on.
Failure ForeignTempPacksFailure(const std::filesystem::path& folder);

// Deletes the temporary packs of packs 1 to `packCount`, once what they hold is saved; the
// marker stays. False when one of them could not be deleted.
bool DeleteTempPacks(const std::filesystem::path& folder, std::uint64_t packCount);

// The decoded size an index record gets for the stored bytes of a temporary pack: the total
// from its own zp1, "LWC" or ChunkedZlib header (words in `order`), else its length.
std::uint64_t ProbeReplacementFile(std::span<const std::uint8_t> bytes, ByteOrder order);

}  // namespace engine
