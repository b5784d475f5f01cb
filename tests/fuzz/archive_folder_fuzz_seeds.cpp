// Writes the seed corpus of archive_folder_fuzz into the folder given as argument: appends cut
// short over a whole data file in both byte orders and into another folder, the same over a data
// file cut short, records that claim far more than the data file holds, a missing data file, and
// a folder with only a bare commit mark.
#include "tests/fixtures/archive_builder.h"
#include "tests/fuzz/archive_folder_input.h"
#include "tests/fuzz/fuzz_seeds.h"

namespace {

using fixtures::Bytes;
using fuzzing::ArchiveFolderInput;

constexpr std::uint8_t kMarkedOther = static_cast<std::uint8_t>(fuzzing::MarkedFolder::OtherFolder)
                                      << fuzzing::kMarkShift;

// Six packs back to back at multiples of 32, with new bytes for packs 2 and 5.
ArchiveFolderInput AppendCutShort(bool bigEndian, std::uint8_t flags) {
    fixtures::ArchiveSpec spec;
    spec.bigEndian = bigEndian;
    std::vector<std::uint64_t> offsets;
    Bytes data;
    for (std::size_t i = 0; i < 6; ++i) {
        fixtures::ArchiveEntrySpec entry;
        entry.stored = fixtures::PatternBytes(20 + 9 * i, static_cast<std::uint32_t>(i));
        entry.preserved = 0x70 + i;
        offsets.push_back(data.size());
        fixtures::AppendBytes(data, entry.stored);
        fixtures::PadTo(data, (data.size() + 31) / 32 * 32);
        spec.entries.push_back(entry);
    }
    ArchiveFolderInput input;
    input.flags = flags;
    input.index = fixtures::BuildIndexBytes(spec, offsets);
    input.data = data;
    input.tempPacks = {{1, fixtures::PatternBytes(33, 101)}, {4, fixtures::PatternBytes(70, 104)}};
    return input;
}

// An index of the given records (offset, decoded size, stored size) over `dataLength` bytes.
ArchiveFolderInput Claims(const std::vector<std::array<std::uint64_t, 3>>& records, std::size_t dataLength,
                          std::uint8_t flags) {
    fixtures::ArchiveSpec spec;
    std::vector<std::uint64_t> offsets;
    for (const auto& [offset, decodedSize, storedSize] : records) {
        spec.entries.push_back({{}, offset, decodedSize, storedSize, 0});
        offsets.push_back(offset);
    }
    ArchiveFolderInput input;
    input.flags = flags;
    input.index = fixtures::BuildIndexBytes(spec, offsets);
    input.data = fixtures::PatternBytes(dataLength, 9);
    return input;
}

void Seed(const std::filesystem::path& folder, const std::string& name, const ArchiveFolderInput& input) {
    fuzzing::WriteSeed(folder, name, false, fuzzing::WriteArchiveFolderInput(input));
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const std::uint8_t marked =
        fuzzing::kHasDataFile | fuzzing::kHasAppendMark | fuzzing::kFolderMarkerNamesIndex;
    Seed(*folder, "append_cut_short_le", AppendCutShort(false, marked));
    Seed(*folder, "append_cut_short_be", AppendCutShort(true, marked));
    Seed(*folder, "append_into_other_folder", AppendCutShort(false, marked | kMarkedOther));
    Seed(*folder, "no_mark", AppendCutShort(false, fuzzing::kHasDataFile | fuzzing::kHasCommitMark));
    ArchiveFolderInput cut = AppendCutShort(false, marked);
    cut.data.resize(100);
    Seed(*folder, "data_cut_short", cut);

    ArchiveFolderInput huge = Claims({{0, 16, 1ull << 33}}, 16, marked);
    huge.tempPacks = {{0, fixtures::PatternBytes(8, 3)}};
    Seed(*folder, "claim_beyond_data", huge);
    Seed(*folder, "second_part_claim", Claims({{0, 16, 16}, {0, 16, 200'000'000}}, 16, marked));
    Seed(*folder, "no_data_file",
         Claims({{0, 16, 16}, {0, 1000, 1000}}, 0,
                fuzzing::kHasAppendMark | fuzzing::kFolderMarkerNamesIndex));
    return 0;
}
