// Index files of any bytes: the load must read only whole records, every loaded entry must fall
// into exactly one of at most seven parts (or be the one record left over at the part limit),
// and each part's entries must be the run of the entry list its count says. The first input
// byte is skipped: the index itself decides the byte order.
#include <cstdint>
#include <span>

#include "engine/archive_index.h"
#include "platform/path_text.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const std::filesystem::path path = fuzzing::ScratchFolder() / "LINKDATA.IDX";
    fuzzing::WriteWholeFile(path, *input);

    engine::CArchiveIndex index;
    if (!index.Load(platform::Utf8FromPath(path))) __builtin_trap();
    const std::uint64_t records = input->size() < engine::kIndexHeaderSize + engine::kIndexRecordSize
                                      ? 0
                                      : (input->size() - engine::kIndexHeaderSize) / engine::kIndexRecordSize;
    if (index.m_nRecordCount != records || index.PackCount() != index.m_entries.size() ||
        index.PackCount() > records || index.m_nPartCount > engine::kMaxIndexParts + 1)
        __builtin_trap();
    std::uint64_t inParts = 0;
    for (std::size_t part = 0; part < engine::kMaxIndexParts; ++part) {
        const std::span<const engine::IndexEntry> entries = index.PartEntries(part);
        if (!entries.empty() && &entries.front() != &index.m_entries[inParts]) __builtin_trap();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (index.PartOfEntry(static_cast<std::uint32_t>(inParts + i)) != part) __builtin_trap();
        inParts += entries.size();
    }
    const std::uint64_t leftOver = index.m_nPartCount > engine::kMaxIndexParts ? 1 : 0;
    if (inParts + leftOver != index.PackCount()) __builtin_trap();
    if (leftOver && index.PartOfEntry(index.PackCount() - 1) != engine::kMaxIndexParts) __builtin_trap();
    return 0;
}
