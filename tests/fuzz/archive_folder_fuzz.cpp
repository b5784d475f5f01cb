// Archive folders of any index, data file, marks and temporary packs, opened through the index
// load, which finishes or undoes a rebuild cut short. Whatever it does, the load must
// (a) make no file longer than its inputs can justify,
// (b) delete no file that holds bytes no other file holds (only the marks go, once done),
// (c) turn up no byte that no input held: every entry's bytes after the load are those of its
//     temporary pack or, where it has none, those the data file held at the same place, a new
//     temporary pack is a copy of its entry in the data file, and every other byte of the data
//     file is as it was or zero padding past its old end,
// (d) agree with a second load: the same outcome, files and entries.
// A load that refuses changes nothing at all. The first input byte is skipped: the index decides
// its byte order.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/archive_index.h"
#include "engine/archive_rebuild_steps.h"
#include "engine/rebuild_journal.h"
#include "engine/temp_packs.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "tests/fuzz/archive_folder_input.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Files = std::map<fs::path, Bytes>;  // path below the root -> bytes

// No input is longer than this, so no file a load writes from one can honestly be.
constexpr std::uintmax_t kLongestJustifiedFile = 1u << 24;

// Names the broken property's line, so that a finding says what it found.
void Check(bool holds, int line = __builtin_LINE()) {
    if (holds) return;
    std::fprintf(stderr, "archive_folder_fuzz: the check at line %d does not hold\n", line);
    __builtin_trap();
}

// A folder of its own for this process, in memory where the system has a memory file system;
// it exists only while an input runs.
const fs::path& Root() {
    static const fs::path root = [] {
        std::random_device seed;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path path = base / ("quarnel-fuzz-archive-folder-" + std::to_string(seed()));
        return path;
    }();
    return root;
}

void RemoveRoot() {
    std::error_code ignored;
    fs::remove_all(Root(), ignored);
}

Files Snapshot() {
    Files files;
    for (const auto& item : fs::recursive_directory_iterator(Root())) {
        if (!item.is_regular_file()) continue;
        Check(item.file_size() <= kLongestJustifiedFile);
        files[item.path().lexically_relative(Root())] = fuzzing::ReadWholeFile(item.path());
    }
    return files;
}

const Bytes* Find(const Files& files, const fs::path& path) {
    const auto found = files.find(path.lexically_relative(Root()));
    return found == files.end() ? nullptr : &found->second;
}

void Write(const fs::path& path, std::span<const std::uint8_t> bytes) {
    fs::create_directories(path.parent_path());
    fuzzing::WriteWholeFile(path, bytes);
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The records of an index file, read here apart from the engine: the byte order from record 0
// as the load decides it.
struct Record {
    std::uint64_t offset, decodedSize, storedSize;
};

std::uint64_t U64(const Bytes& bytes, std::size_t at, bool bigEndian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value |= std::uint64_t{bytes[at + (bigEndian ? 7 - i : i)]} << (8 * i);
    return value;
}

bool IsBigEndianIndex(const Bytes& index) {
    return index.size() >= 64 && U64(index, 40, false) > 0x100000000ull;
}

std::vector<Record> Records(const Bytes& index, bool bigEndian) {
    std::vector<Record> records;
    for (std::size_t at = 32; at + 32 <= index.size(); at += 32)
        records.push_back(
            {U64(index, at, bigEndian), U64(index, at + 8, bigEndian), U64(index, at + 16, bigEndian)});
    return records;
}

bool Within(const Record& record, const Bytes& data) {
    return record.storedSize <= data.size() && record.offset <= data.size() - record.storedSize;
}

Bytes RangeOf(const Record& record, const Bytes& data) {
    const auto start = data.begin() + static_cast<std::ptrdiff_t>(record.offset);
    return Bytes(start, start + static_cast<std::ptrdiff_t>(record.storedSize));
}

struct Folder {
    fs::path index, data, ownTempPacks, otherTempPacks, appendMark, commitMark;
};

Folder Lay(const fuzzing::ArchiveFolderInput& input) {
    const fs::path game = Root() / "game";
    Folder folder{game / "LINKDATA.IDX",
                  game / "LINKDATA.BIN",
                  engine::TempPackFolder("LINKDATA.IDX"),
                  Root() / "other",
                  {},
                  {}};
    folder.appendMark = engine::AppendMarkFor(folder.index);
    folder.commitMark = engine::CommitMarkFor(folder.index);
    Write(folder.index, input.index);
    if (input.flags & fuzzing::kHasDataFile) Write(folder.data, input.data);
    fs::create_directories(folder.ownTempPacks);
    for (const auto& [entry, bytes] : input.tempPacks)
        Write(engine::TempPackPath(folder.ownTempPacks, entry), bytes);
    if (input.flags & fuzzing::kFolderMarkerNamesIndex)
        Write(folder.ownTempPacks / engine::kTempPackMarkerName,
              TextBytes(platform::Utf8FromPath(folder.index)));
    else if (input.flags & fuzzing::kFolderMarkerNamesOther)
        Write(folder.ownTempPacks / engine::kTempPackMarkerName, TextBytes("/elsewhere/LINKDATA.IDX"));
    if (input.flags & fuzzing::kHasAppendMark) {
        std::string named;
        switch (input.Marked()) {
            case fuzzing::MarkedFolder::ArchiveFolder:
                named = platform::Utf8FromPath(folder.ownTempPacks);
                break;
            case fuzzing::MarkedFolder::OtherFolder:
                named = platform::Utf8FromPath(folder.otherTempPacks);
                break;
            case fuzzing::MarkedFolder::Relative:
                named = "temppacks";
                break;
            case fuzzing::MarkedFolder::Empty:
                break;
        }
        Write(folder.appendMark, TextBytes(named));
    }
    if (input.flags & fuzzing::kHasCommitMark) Write(folder.commitMark, {});
    return folder;
}

// What a finished append may have done, held against the files before it.
void CheckAppend(const Folder& folder, const fs::path& tempPacks, const Files& before, const Files& after) {
    const Bytes& indexBefore = *Find(before, folder.index);
    const Bytes* indexAfter = Find(after, folder.index);
    Check(indexAfter && indexAfter->size() == indexBefore.size());
    const Bytes noData;
    const Bytes& dataBefore = Find(before, folder.data) ? *Find(before, folder.data) : noData;
    const Bytes* dataAfterFile = Find(after, folder.data);
    const Bytes& dataAfter = dataAfterFile ? *dataAfterFile : noData;

    // Every file but the marks stays, and only the data file, the index and the folder's
    // temporary packs and marker may change or appear.
    const fs::path marker = tempPacks / engine::kTempPackMarkerName;
    for (const auto& [path, bytes] : before) {
        const fs::path full = Root() / path;
        if (full == folder.appendMark || full == folder.commitMark) continue;
        const Bytes* now = Find(after, full);
        Check(now != nullptr);
        if (full == folder.index || full == folder.data || full == marker) continue;
        Check(*now == bytes);
    }
    for (const auto& [path, bytes] : after) {
        const fs::path full = Root() / path;
        if (Find(before, full) || full == folder.data) continue;
        Check(full.parent_path() == tempPacks);
    }
    if (const Bytes* markerAfter = Find(after, marker);
        markerAfter && (!Find(before, marker) || *markerAfter != *Find(before, marker)))
        Check(*markerAfter == TextBytes(platform::Utf8FromPath(folder.index)));

    const bool bigEndian = IsBigEndianIndex(indexBefore);
    const std::vector<Record> recordsBefore = Records(indexBefore, bigEndian);
    const std::vector<Record> recordsAfter = Records(*indexAfter, bigEndian);
    std::uint64_t tempPackBytes = 0;
    std::vector<bool> fromTempPack(dataAfter.size(), false);
    Bytes indexMasked = *indexAfter;
    for (std::size_t i = 0; i < recordsBefore.size(); ++i) {
        const Record& was = recordsBefore[i];
        const Record& now = recordsAfter[i];
        const fs::path tempPack = engine::TempPackPath(tempPacks, i);
        const Bytes* pack = Find(after, tempPack);
        if (pack == nullptr) {
            // Left where it was, and still there.
            Check(now.offset == was.offset && now.decodedSize == was.decodedSize &&
                  now.storedSize == was.storedSize);
            if (now.storedSize > 0)
                Check(Within(now, dataBefore) && Within(now, dataAfter) &&
                      RangeOf(now, dataAfter) == RangeOf(was, dataBefore));
            continue;
        }
        tempPackBytes += pack->size();
        if (!Find(before, tempPack)) Check(Within(was, dataBefore) && RangeOf(was, dataBefore) == *pack);
        Check(now.storedSize == pack->size());
        if (now.storedSize > 0) {
            Check(Within(now, dataAfter) && RangeOf(now, dataAfter) == *pack);
            for (std::uint64_t p = now.offset; p < now.offset + now.storedSize; ++p) fromTempPack[p] = true;
        }
        // Only the record's offset and sizes are rewritten; its last field stays.
        std::fill(indexMasked.begin() + 32 + 32 * i, indexMasked.begin() + 32 + 32 * i + 24, 0);
    }
    Bytes indexBeforeMasked = indexBefore;
    for (std::size_t i = 0; i < recordsBefore.size(); ++i)
        if (Find(after, engine::TempPackPath(tempPacks, i)))
            std::fill(indexBeforeMasked.begin() + 32 + 32 * i, indexBeforeMasked.begin() + 32 + 32 * i + 24,
                      0);
    Check(indexMasked == indexBeforeMasked);

    // Base lies at most one alignment past the old data, and the first entry may move one
    // more alignment from offset 0; everything past that is a temporary pack.
    Check(dataAfter.size() <= dataBefore.size() + 2 * engine::kAppendAlignment + tempPackBytes);
    for (std::size_t p = 0; p < dataAfter.size(); ++p)
        if (!fromTempPack[p])
            Check(p < dataBefore.size() ? dataAfter[p] == dataBefore[p] : dataAfter[p] == 0);
}

bool SameEntries(const engine::CArchiveIndex& a, const engine::CArchiveIndex& b) {
    if (a.PackCount() != b.PackCount() || a.m_entries.size() != b.m_entries.size() ||
        a.m_bBigEndian != b.m_bBigEndian || a.m_nPartCount != b.m_nPartCount)
        return false;
    for (std::size_t i = 0; i < a.m_entries.size(); ++i) {
        const engine::IndexEntry& x = a.m_entries[i];
        const engine::IndexEntry& y = b.m_entries[i];
        if (x.offset != y.offset || x.decodedSize != y.decodedSize || x.storedSize != y.storedSize ||
            x.preserved != y.preserved)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> bytes = fuzzing::TakeFuzzInput(data, size);
    if (!bytes) return 0;
    const std::optional<fuzzing::ArchiveFolderInput> input = fuzzing::ReadArchiveFolderInput(*bytes);
    if (!input) return 0;
    RemoveRoot();
    fs::create_directories(Root());
    platform::SetProgramFolder(Root());
    const Folder folder = Lay(*input);
    const std::string indexPath = platform::Utf8FromPath(folder.index);
    const Files before = Snapshot();

    engine::CArchiveIndex first;
    const bool done = first.Load(indexPath).done;
    const Files after = Snapshot();
    const bool marked = (input->flags & fuzzing::kHasAppendMark) != 0;
    const fuzzing::MarkedFolder named = input->Marked();
    // A bare commit mark holds no bytes: the rewrite it marks is finished (and it goes) before
    // any append is looked at.
    Files beforeButCommitMark = before;
    beforeButCommitMark.erase(folder.commitMark.lexically_relative(Root()));
    if (!done || !marked) {
        Check(after == beforeButCommitMark);
    } else {
        Check(named == fuzzing::MarkedFolder::ArchiveFolder || named == fuzzing::MarkedFolder::OtherFolder);
        Check(!Find(after, folder.appendMark) && !Find(after, folder.commitMark));
        CheckAppend(
            folder,
            named == fuzzing::MarkedFolder::ArchiveFolder ? folder.ownTempPacks : folder.otherTempPacks,
            before, after);
    }

    engine::CArchiveIndex second;
    Check(second.Load(indexPath).done == done);
    Check(Snapshot() == after);
    Check(SameEntries(first, second));
    RemoveRoot();
    return 0;
}
