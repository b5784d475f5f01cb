// Writes the seed corpus of batch_names_fuzz into the folder given as argument: asked names in
// several letter cases as files, folders and links (to a file, to a folder, to nothing), beside names with "..", separators, NUL,
// non-ASCII letters and other packs' numbers.
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_seeds.h"

namespace {

constexpr std::uint8_t kEntryKinds = 5;  // file, folder, link to a file, to a folder, to nothing

void AppendWord(fixtures::Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// An entry that is a case variant of the asked item name (or data block name).
void AppendVariant(fixtures::Bytes& bytes, std::uint8_t kind, bool dataBlock, std::uint32_t caseMask) {
    bytes.push_back(static_cast<std::uint8_t>(0x10 | (dataBlock ? 0x20 : 0) | kind));
    AppendWord(bytes, caseMask);
}

void AppendNamed(fixtures::Bytes& bytes, std::uint8_t kind, const std::string& name) {
    bytes.push_back(kind);
    bytes.push_back(static_cast<std::uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const std::string odd[] = {"..",
                               ".",
                               "00000005_00002.BMP",
                               "00000005_..bmp",
                               "a/b",
                               std::string("00000005_00002.bmp\0x", 20),
                               "00000005_00002.bmp ",
                               "00000005_\xC3\xA9.bmp",
                               "0000000\xEF\xBC\x95_00002.bmp",
                               "00000005_*.bmp",
                               "00000006_00002.bmp",
                               "00000005.DATA",
                               "00000005.data.bmp"};
    for (std::uint8_t extension = 0; extension < 4; ++extension)
        for (std::uint8_t kind = 0; kind < kEntryKinds; ++kind) {
            fixtures::Bytes seed;
            AppendWord(seed, 5);
            AppendWord(seed, 2);
            seed.push_back(extension);
            AppendWord(seed, extension % 2 ? 5 : 0xFFFFFFFFu);  // the pack count
            AppendVariant(seed, kind, false, 0x0000FFFFu);
            AppendVariant(seed, kind, true, 0x00001F00u);
            AppendVariant(seed, (kind + 1) % kEntryKinds, false, 0);
            fuzzing::WriteSeed(*folder, "variants_" + std::to_string(extension) + std::to_string(kind), false,
                               seed);
        }
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        fixtures::Bytes seed;
        AppendWord(seed, 5);
        AppendWord(seed, 2);
        seed.push_back(0);
        AppendWord(seed, i % 4 ? 100 : 4);  // the pack count; 4 leaves pack 5 beyond it
        AppendNamed(seed, static_cast<std::uint8_t>(i % kEntryKinds), odd[i]);
        AppendNamed(seed, 0, odd[(i + 1) % std::size(odd)]);
        fuzzing::WriteSeed(*folder, "odd_" + std::to_string(i), false, seed);
    }
    fixtures::Bytes large;
    AppendWord(large, 0xFFFFFFFFu);
    AppendWord(large, 123456);
    large.push_back(2);
    AppendWord(large, 0xFFFFFFFFu);
    AppendVariant(large, 0, false, 0xFFFFFFFFu);
    fuzzing::WriteSeed(*folder, "large_numbers", false, large);
    return 0;
}
