#pragma once
// How archive_folder_fuzz reads an archive folder from its input, shared with its seeds: a byte
// of flags, then the index and the data file as sections (u16 little-endian length, bytes), then
// any number of temporary packs (u8 entry number, then a section).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fuzzing {

enum ArchiveFolderFlags : std::uint8_t {
    kHasDataFile = 1u << 0,
    kHasAppendMark = 1u << 1,
    // Bits 2 and 3: what the append mark names (MarkedFolder).
    kMarkShift = 2,
    kFolderMarkerNamesIndex = 1u << 4,
    kFolderMarkerNamesOther = 1u << 5,
    kHasCommitMark = 1u << 6,
};

enum class MarkedFolder : std::uint8_t {
    ArchiveFolder,  // the archive's own temporary pack folder, as an append writes it
    OtherFolder,    // another absolute folder, empty
    Relative,       // a relative path
    Empty,
};

struct ArchiveFolderInput {
    std::uint8_t flags = 0;
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> data;
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> tempPacks;

    MarkedFolder Marked() const { return static_cast<MarkedFolder>((flags >> kMarkShift) & 3u); }
};

// The most temporary packs and index records an input makes, so that one input stays cheap.
inline constexpr std::size_t kMaxFuzzTempPacks = 16;
inline constexpr std::size_t kMaxFuzzIndexBytes = 32 + 64 * 32 + 31;

inline std::vector<std::uint8_t> TakeSection(std::span<const std::uint8_t>& bytes) {
    if (bytes.size() < 2) {
        bytes = {};
        return {};
    }
    const std::size_t length = std::min<std::size_t>(bytes[0] | (bytes[1] << 8), bytes.size() - 2);
    std::vector<std::uint8_t> section(bytes.begin() + 2,
                                      bytes.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    bytes = bytes.subspan(2 + length);
    return section;
}

inline std::optional<ArchiveFolderInput> ReadArchiveFolderInput(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    ArchiveFolderInput input;
    input.flags = bytes[0];
    bytes = bytes.subspan(1);
    input.index = TakeSection(bytes);
    if (input.index.size() > kMaxFuzzIndexBytes) input.index.resize(kMaxFuzzIndexBytes);
    input.data = TakeSection(bytes);
    while (!bytes.empty() && input.tempPacks.size() < kMaxFuzzTempPacks) {
        const std::uint8_t entry = bytes[0];
        bytes = bytes.subspan(1);
        input.tempPacks.emplace_back(entry, TakeSection(bytes));
    }
    return input;
}

inline void AppendSection(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> section) {
    out.push_back(static_cast<std::uint8_t>(section.size()));
    out.push_back(static_cast<std::uint8_t>(section.size() >> 8));
    out.insert(out.end(), section.begin(), section.end());
}

inline std::vector<std::uint8_t> WriteArchiveFolderInput(const ArchiveFolderInput& input) {
    std::vector<std::uint8_t> out{input.flags};
    AppendSection(out, input.index);
    AppendSection(out, input.data);
    for (const auto& [entry, bytes] : input.tempPacks) {
        out.push_back(entry);
        AppendSection(out, bytes);
    }
    return out;
}

}  // namespace fuzzing
