// The names a modder's batch folder holds, against the numbered names a batch looks for: the
// input makes a few entries (files, folders, links to a file or a folder outside the folder,
// links to nothing) with any names in one scratch folder, then asks for a pack and item number.
// For a pack within the data file's count, a found file must lie directly in the folder, be a
// regular file or a link to one, and match the asked name ignoring ASCII case: the exact name
// when it is there, else the first such name in name order; and a matching file must be found.
// The pack filter must answer as a plain check of the listed files does. A pack beyond the
// count finds nothing.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "content/batch/batch_names.h"
#include "platform/ascii_case.h"
#include "platform/path_text.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr std::size_t kMaxEntries = 8;
constexpr std::size_t kMaxNameLength = 40;
constexpr std::string_view kExtensions[] = {content::kBatchPictureExtension, content::kBatchPngExtension,
                                            content::kBatchSoundExtension, content::kBatchModelExtension};

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::uint8_t Byte() {
        if (bytes.empty()) return 0;
        const std::uint8_t value = bytes[0];
        bytes = bytes.subspan(1);
        return value;
    }
    std::uint32_t Word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
        return value;
    }
    std::string Text(std::size_t length) {
        length = std::min(length, bytes.size());
        std::string text(reinterpret_cast<const char*>(bytes.data()), length);
        bytes = bytes.subspan(length);
        return text;
    }
};

enum class EntryKind { File, Folder, LinkToFile, LinkToFolder, LinkToNothing, Count };

struct Entry {
    std::string name;
    EntryKind kind = EntryKind::File;
};

// A name the harness itself may create: one entry directly in the folder.
bool Creatable(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Flips the ASCII case of the letters whose bit in `mask` is set.
std::string CaseVariant(std::string name, std::uint32_t mask) {
    for (std::size_t i = 0; i < name.size() && i < 32; ++i)
        if (mask >> i & 1u) {
            const char lower = platform::LowerAscii(name[i]);
            name[i] = lower == name[i] ? platform::UpperAscii(name[i]) : lower;
        }
    return name;
}

// The item files of pack `pack` by their plain shape: 8 or more digits of the pack, "_",
// anything, the extension; letters ignoring ASCII case.
bool IsPackItemName(std::string_view name, std::uint32_t pack, std::string_view extension) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.8u_", pack);
    const std::size_t head = std::strlen(digits);
    return name.size() >= head + extension.size() &&
           platform::EqualsIgnoringAsciiCase(name.substr(0, head), digits) &&
           platform::EqualsIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
}

void ClearFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
}

// A regular file, itself or through a link.
bool IsFileOrLinkToOne(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::regular;
}

// A file is found exactly when the folder holds a regular file or a link to one whose name
// equals the asked leaf ignoring ASCII case; the exact name is taken when it is there, else the
// first such name in name order.
void CheckFound(const std::filesystem::path& folder, const std::string& leaf,
                const std::optional<std::filesystem::path>& found) {
    std::optional<std::string> firstMatch;
    bool exactMatch = false;
    std::error_code error;
    for (const auto& listed : std::filesystem::directory_iterator(folder, error)) {
        if (!IsFileOrLinkToOne(listed.path())) continue;
        const std::string name = platform::Utf8FromPath(listed.path().filename());
        if (!platform::EqualsIgnoringAsciiCase(name, leaf)) continue;
        if (!firstMatch || name < *firstMatch) firstMatch = name;
        exactMatch = exactMatch || name == leaf;
    }
    if (found.has_value() != firstMatch.has_value()) __builtin_trap();
    if (!found) return;
    if (found->parent_path() != folder) __builtin_trap();
    if (!IsFileOrLinkToOne(*found)) __builtin_trap();
    const std::string foundName = platform::Utf8FromPath(found->filename());
    if (!platform::EqualsIgnoringAsciiCase(foundName, leaf)) __builtin_trap();
    if (foundName != (exactMatch ? leaf : *firstMatch)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    Reader reader{*input};
    const std::uint32_t pack = reader.Word();
    const std::uint32_t item = reader.Word();
    const std::string_view extension = kExtensions[reader.Byte() % std::size(kExtensions)];
    const std::uint32_t packCount = reader.Word();

    const std::filesystem::path& scratch = fuzzing::ScratchFolder();
    const std::filesystem::path folder = scratch / "batch";
    const std::filesystem::path outside = scratch / "outside.bin";
    const std::filesystem::path outsideFolder = scratch / "outside";
    if (!std::filesystem::exists(outside)) fuzzing::WriteWholeFile(outside, std::vector<std::uint8_t>{1});
    std::error_code madeFolder;
    std::filesystem::create_directories(outsideFolder, madeFolder);
    ClearFolder(folder);
    const std::string folderText = content::BatchFolderWithSeparator(platform::Utf8FromPath(folder));
    const std::string itemLeaf = content::BatchItemFileName("", pack, item, extension);
    const std::string blockLeaf = content::BatchDataBlockFileName("", pack).substr(1);

    // Each entry: a kind byte, then either a case variant of an asked name or a name of its own.
    std::vector<Entry> entries;
    while (!reader.bytes.empty() && entries.size() < kMaxEntries) {
        const std::uint8_t kind = reader.Byte();
        Entry entry;
        entry.kind = static_cast<EntryKind>(kind % static_cast<int>(EntryKind::Count));
        if (kind & 0x10)
            entry.name = CaseVariant((kind & 0x20) ? blockLeaf : itemLeaf, reader.Word());
        else
            entry.name = reader.Text(reader.Byte() % (kMaxNameLength + 1));
        if (!Creatable(entry.name)) continue;
        const std::filesystem::path path = folder / platform::PathFromUtf8(entry.name);
        std::error_code error;
        if (entry.kind == EntryKind::Folder)
            std::filesystem::create_directory(path, error);
        else if (entry.kind == EntryKind::LinkToFile)
            std::filesystem::create_symlink(outside, path, error);
        else if (entry.kind == EntryKind::LinkToFolder)
            std::filesystem::create_directory_symlink(outsideFolder, path, error);
        else if (entry.kind == EntryKind::LinkToNothing)
            std::filesystem::create_symlink(scratch / "missing.bin", path, error);
        else
            fuzzing::WriteWholeFile(path, std::vector<std::uint8_t>{2});
        if (!error && std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            entries.push_back(entry);
    }

    // The item imports name the folder with its separator, the data-block import without.
    const content::BatchFolderFiles itemFiles(folderText, packCount);
    const content::BatchFolderFiles blockFiles(platform::Utf8FromPath(folder), packCount);
    if (pack == 0 || pack > packCount) {
        if (itemFiles.FindItemFile(pack, item, extension) || blockFiles.FindDataBlockFile(pack) ||
            itemFiles.AnyItemFileOfPack(pack, extension))
            __builtin_trap();
        return 0;
    }
    CheckFound(folder, itemLeaf, itemFiles.FindItemFile(pack, item, extension));
    CheckFound(folder, blockLeaf, blockFiles.FindDataBlockFile(pack));

    bool anyItem = false;
    std::error_code error;
    for (const auto& listed : std::filesystem::directory_iterator(folder, error))
        if (IsFileOrLinkToOne(listed.path()) &&
            IsPackItemName(platform::Utf8FromPath(listed.path().filename()), pack, extension))
            anyItem = true;
    if (itemFiles.AnyItemFileOfPack(pack, extension) != anyItem) __builtin_trap();
    return 0;
}
