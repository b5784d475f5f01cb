// Packs of any bytes, loaded from a loose file: the load and the split must stay inside their
// buffers, every listed locator must name a node, an uncompressed pack that stays one raw leaf
// must save as the very bytes it was read from, and whatever was saved must load again.
// The first input byte chooses the archive's byte order.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/pack_tree.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        std::random_device seed;
        auto path = std::filesystem::temp_directory_path() / ("quarnel-fuzz-load-root-" + std::to_string(seed()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckLocators(engine::CPackTree& tree) {
    for (const auto* list : {&tree.frames, &tree.sounds, &tree.models})
        for (const engine::PackLocator& locator : *list)
            if (tree.Resolve(locator) == nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const engine::ByteOrder order = fuzzing::FuzzByteOrder(data, size);
    const std::span<const std::uint8_t> entry = *input;
    const std::filesystem::path loose = WorkFolder() / "pack.bin";
    const std::filesystem::path saved = WorkFolder() / "pack.sbd";
    WriteFile(loose, entry);

    engine::CPackTree tree;
    if (!tree.LoadRoot(loose, 0, static_cast<std::uint32_t>(entry.size()), order)) __builtin_trap();
    CheckLocators(tree);
    const bool raw = tree.root.kind == engine::PackNodeKind::Raw && tree.root.children.empty() &&
                     tree.root.compression == engine::CompressionKind::None;
    if (!tree.SaveToFile(saved)) __builtin_trap();
    const std::vector<std::uint8_t> written = ReadFile(saved);
    if (raw && !std::equal(written.begin(), written.end(), entry.begin(), entry.end())) __builtin_trap();

    engine::CPackTree again;
    if (!again.LoadRoot(saved, 0, static_cast<std::uint32_t>(written.size()), order)) __builtin_trap();
    CheckLocators(again);
    return 0;
}
