// Packs of any bytes, loaded, rebuilt and loaded again: the pack rebuilt in place and the pack
// saved to a file must both load with the same frames, sounds and models, at the same paths and
// with the same bytes, as the pack first loaded. The first input byte chooses the byte order.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/pack_tree.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Every listed frame, sound and model: its list, depth, path entries and bytes.
std::vector<std::vector<std::uint8_t>> Listed(engine::CPackTree& tree) {
    std::vector<std::vector<std::uint8_t>> out;
    std::uint8_t list = 0;
    for (const auto* locators : {&tree.frames, &tree.sounds, &tree.models}) {
        ++list;
        for (const engine::PackLocator& locator : *locators) {
            const engine::PackNode* node = tree.Resolve(locator);
            if (node == nullptr) __builtin_trap();
            std::vector<std::uint8_t> record{list, static_cast<std::uint8_t>(locator.depth),
                                             static_cast<std::uint8_t>(node->kind)};
            for (std::uint32_t k = 1; k <= locator.depth; ++k) {
                record.push_back(static_cast<std::uint8_t>(locator.path[k]));
                record.push_back(static_cast<std::uint8_t>(locator.path[k] >> 8));
            }
            const std::size_t valid = std::min<std::size_t>(node->size, node->data.size());
            record.insert(record.end(), node->data.begin(),
                          node->data.begin() + static_cast<std::ptrdiff_t>(valid));
            out.push_back(std::move(record));
        }
    }
    return out;
}

bool LoadFile(engine::CPackTree& tree, const std::filesystem::path& path, std::size_t size,
              engine::ByteOrder order) {
    return tree.LoadRoot(path, 0, static_cast<std::uint32_t>(size), order).done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const engine::ByteOrder order = fuzzing::FuzzByteOrder(data, size);
    const std::filesystem::path loose = fuzzing::ScratchFolder() / "pack.bin";
    const std::filesystem::path rebuilt = fuzzing::ScratchFolder() / "rebuilt.bin";
    const std::filesystem::path saved = fuzzing::ScratchFolder() / "pack.sbd";
    fuzzing::WriteWholeFile(loose, *input);

    engine::CPackTree tree;
    if (!LoadFile(tree, loose, input->size(), order)) __builtin_trap();
    const std::vector<std::vector<std::uint8_t>> before = Listed(tree);

    if (!tree.RebuildNode(tree.root)) __builtin_trap();
    fuzzing::WriteWholeFile(rebuilt, tree.root.data);
    engine::CPackTree again;
    if (!LoadFile(again, rebuilt, tree.root.data.size(), order) || Listed(again) != before) __builtin_trap();

    if (!LoadFile(tree, loose, input->size(), order) || !tree.SaveToFile(saved)) __builtin_trap();
    const std::size_t savedSize = fuzzing::ReadWholeFile(saved).size();
    if (!LoadFile(again, saved, savedSize, order) || Listed(again) != before) __builtin_trap();
    return 0;
}
