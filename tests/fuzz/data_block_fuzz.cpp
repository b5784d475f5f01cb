// A ".data" file of any bytes imported into a pack of each stored kind (plain, zp1, ChunkedZlib)
// of a small data file, then its temporary pack loaded as the view loads a pack. An import that
// succeeds must give a temporary pack that decodes to the block (a plain entry: that is the
// block's very bytes) and loads; one that
// is refused must leave the earlier temporary pack and the data file as they were. The first
// input byte chooses the byte order, the next the stored kind; the rest is the block.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/data_blocks/data_block_transfer.h"
#include "engine/entry_codecs.h"
#include "engine/pack_tree.h"
#include "engine/stored_entry.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr int kStoredKinds = 3;  // plain, zp1, ChunkedZlib

struct DataFile {
    std::filesystem::path path;
    content::StoredEntry entries[kStoredKinds];
    std::vector<std::uint8_t> bytes;
};

// The data file of one byte order, written once per process: a plain, a zp1 and a ChunkedZlib
// entry one after another behind a few leading bytes.
const DataFile& DataFileOf(bool bigEndian) {
    static std::optional<DataFile> files[2];
    std::optional<DataFile>& file = files[bigEndian ? 1 : 0];
    if (file) return *file;
    file.emplace();
    file->path = fuzzing::ScratchFolder() / (bigEndian ? "BIG.BIN" : "LITTLE.BIN");
    const fixtures::Bytes plain = fixtures::CompressibleBytes(700, 1);
    const fixtures::Bytes stored[kStoredKinds] = {
        plain,
        fixtures::BuildZp1({fixtures::CompressedChunks(plain, engine::kZp1ChunkSize), bigEndian, {}, {}}),
        fixtures::BuildChunkedZlib(
            {fixtures::CompressedChunks(plain, engine::kChunkedZlibChunkSize), bigEndian, {}, {}})};
    file->bytes = fixtures::PatternBytes(13, 2);
    for (int kind = 0; kind < kStoredKinds; ++kind) {
        file->entries[kind] = {file->path, file->bytes.size(),
                               static_cast<std::uint32_t>(stored[kind].size()),
                               bigEndian ? engine::ByteOrder::Big : engine::ByteOrder::Little};
        fixtures::AppendBytes(file->bytes, stored[kind]);
    }
    fuzzing::WriteWholeFile(file->path, file->bytes);
    return *file;
}

const std::vector<std::uint8_t> kEarlierTempPack = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input || input->empty()) return 0;
    static const bool programFolderSet = [] {
        platform::SetProgramFolder(fuzzing::ScratchFolder());
        return true;
    }();
    (void)programFolderSet;
    const bool bigEndian = data[0] & 1u;
    const engine::ByteOrder order = fuzzing::FuzzByteOrder(data, size);
    const DataFile& dataFile = DataFileOf(bigEndian);
    const int kind = (*input)[0] % kStoredKinds;
    const content::StoredEntry& entry = dataFile.entries[kind];
    const std::span<const std::uint8_t> block = input->subspan(1);

    const content::OpenDataFile open{platform::Utf8FromPath(dataFile.path.filename()),
                                     platform::Utf8FromPath(dataFile.path), false, kStoredKinds};
    const std::filesystem::path tempFolder = engine::TempPackFolder(open.dataFileName);
    const std::filesystem::path tempPack = engine::TempPackPath(tempFolder, 0);
    if (!engine::ClaimTempPackFolder(tempFolder, open.dataFilePath)) __builtin_trap();
    fuzzing::WriteWholeFile(tempPack, kEarlierTempPack);
    const std::filesystem::path blockFile = fuzzing::ScratchFolder() / "00000001.data";
    fuzzing::WriteWholeFile(blockFile, block);

    const content::DataBlockResult result = content::ImportDataBlockFile(blockFile, entry, open, 1).result;
    if (fuzzing::ReadWholeFile(dataFile.path) != dataFile.bytes) __builtin_trap();
    const std::vector<std::uint8_t> written = fuzzing::ReadWholeFile(tempPack);
    if (result != content::DataBlockResult::Done) {
        if (written != kEarlierTempPack) __builtin_trap();
        return 0;
    }
    const std::uint32_t length = static_cast<std::uint32_t>(written.size());
    const std::optional<engine::ByteBuffer> decoded = engine::ReadStoredEntry(tempPack, 0, length, order).result;
    if (!decoded) __builtin_trap();
    if (kind == 0) {
        // A plain entry takes the block as it is, so it reads back as the block itself reads
        // (a block that is a compressed container is decoded like any stored entry).
        if (!std::equal(written.begin(), written.end(), block.begin(), block.end())) __builtin_trap();
        const std::optional<engine::ByteBuffer> asBlock =
            engine::ReadStoredEntry(blockFile, 0, static_cast<std::uint32_t>(block.size()), order).result;
        if (!asBlock || *asBlock != *decoded) __builtin_trap();
    } else if (!std::equal(decoded->begin(), decoded->end(), block.begin(), block.end())) {
        __builtin_trap();
    }
    engine::CPackTree tree;
    if (!tree.LoadRoot(tempPack, 0, length, order)) __builtin_trap();
    for (const auto* list : {&tree.frames, &tree.sounds, &tree.models})
        for (const engine::PackLocator& locator : *list)
            if (tree.Resolve(locator) == nullptr) __builtin_trap();
    return 0;
}
