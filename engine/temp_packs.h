#pragma once
// Temporary packs: the stored bytes of edited packs, kept until a save or revert consumes them,
// one file per pack in a folder named after the data file. The folder carries a marker with
// the data file's full path, so that a same-named data file elsewhere never takes its packs.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

inline constexpr const char* kTempPackFolderName = "temppacks";
inline constexpr const char* kTempPackMarkerName = "datafile.path";

// <program folder>/temppacks/<data file name>/
std::filesystem::path TempPackFolder(const std::string& dataFileName);

// "%.8d.sbd" of the 0-based entry number: 00000000.sbd for pack 1.
std::filesystem::path TempPackPath(const std::filesystem::path& folder, std::uint64_t entryIndex);

enum class TempPackFolderOwner {
    Nobody,     // no folder, or one without a marker
    DataFile,   // the marker names the data file
    OtherFile,  // the marker names another file: its packs are not used
};

TempPackFolderOwner OwnerOfTempPackFolder(const std::filesystem::path& folder,
                                          const std::string& dataFilePath);

// Creates the folder (with its parents) and its marker for the data file; false when that
// fails or when the folder belongs to another file.
bool ClaimTempPackFolder(const std::filesystem::path& folder, const std::string& dataFilePath);

// Deletes the temporary packs of packs 1 to `packCount`, once what they hold is saved; the
// marker stays. False when one of them could not be deleted.
bool DeleteTempPacks(const std::filesystem::path& folder, std::uint64_t packCount);

// The decoded size an index record gets for the stored bytes of a temporary pack: the total
// from its own zp1, "LWC" or ChunkedZlib header, else its length.
std::uint64_t ProbeReplacementFile(std::span<const std::uint8_t> bytes);

}  // namespace engine
