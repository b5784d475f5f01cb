#pragma once
// What every seed program does: check its one argument, the corpus folder, and write seeds into
// it, each behind the byte that chooses the archive's byte order.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/fixtures/fixture_bytes.h"

namespace fuzzing {

inline std::optional<std::filesystem::path> SeedFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return std::nullopt;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteSeed(const std::filesystem::path& folder, const std::string& name, bool bigEndian,
                      const fixtures::Bytes& bytes) {
    fixtures::Bytes seed{static_cast<std::uint8_t>(bigEndian ? 1 : 0)};
    fixtures::AppendBytes(seed, bytes);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
}

}  // namespace fuzzing
