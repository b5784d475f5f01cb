/*
 * Keeps edited entries as numbered pack files in a per-data-file folder under the program folder.
 * A marker file in that folder holds the full path of the data file that owns it. Ownership is
 * decided from that marker and from whether any pack files are present; ClaimTempPackFolder writes
 * the marker only when nobody owns the folder. Pack names use eight or more zero-padded digits,
 * which is what IsTempPackName accepts. ProbeReplacementFile reads the decoded total from a
 * compressed file's header, falling back to the byte count.
 */
#include "engine/temp_packs.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/codec_library.h"
#include "engine/entry_codecs.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"

namespace engine {
namespace {

// Byte offsets of the decoded-total word in the ZP1 and chunked-zlib headers.
constexpr std::uint64_t kZp1TotalOffset = 4;
constexpr std::uint64_t kChunkedZlibTotalOffset = 8;

std::string ComparablePath(const std::string& path) {
    // Normalising is purely textual, so "a/./b" and "a/b" compare equal without touching the disk.
    return platform::Utf8FromPath(platform::PathFromUtf8(path).lexically_normal());
}

bool IsTempPackName(std::string_view name) {
    constexpr std::string_view kExtension = ".sbd";
    constexpr std::size_t kDigits = 8;
    // Requires at least eight characters before ".sbd", all digits: "00000012.sbd" passes,
    // "12.sbd" does not.
    if (name.size() < kDigits + kExtension.size() || !name.ends_with(kExtension)) return false;
    const std::string_view number = name.substr(0, name.size() - kExtension.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::filesystem::path TempPackFolder(const std::string& dataFileName) {
    return platform::ProgramFolder() / kTempPackFolderName / platform::PathFromUtf8(dataFileName);
}

std::filesystem::path TempPackPath(const std::filesystem::path& folder, std::uint64_t entryIndex) {
    char name[32];
    // %.8llu zero-pads to at least eight digits: entry 12 gives "00000012.sbd". Twenty digits plus
    // the extension fit in 32 bytes.
    std::snprintf(name, sizeof name, "%.8llu.sbd", static_cast<unsigned long long>(entryIndex));
    return folder / name;
}

TempPackFolderOwner OwnerOfTempPackFolder(const std::filesystem::path& folder,
                                          const std::string& dataFilePath) {
    const std::filesystem::path marker = folder / kTempPackMarkerName;
    // A folder without a marker belongs to nobody.
    if (!platform::IsRegularFile(marker)) return TempPackFolderOwner::Nobody;
    const std::optional<std::vector<std::uint8_t>> named = platform::ReadWholeFile(marker);
    if (named && platform::SamePathText(ComparablePath(std::string(named->begin(), named->end())),
                                        ComparablePath(dataFilePath)))
        return TempPackFolderOwner::DataFile;
    // A marker naming another file, or one that cannot be read, counts as foreign only while pack
    // files remain; otherwise the folder can be claimed again.
    return HoldsTempPacks(folder) ? TempPackFolderOwner::OtherFile : TempPackFolderOwner::Nobody;
}

bool HoldsTempPacks(const std::filesystem::path& folder) {
    const std::vector<platform::FolderEntry> entries = platform::ListFolder(folder);
    return std::any_of(entries.begin(), entries.end(), [](const platform::FolderEntry& entry) {
        return !entry.isFolder && IsTempPackName(entry.name);
    });
}

bool ClaimTempPackFolder(const std::filesystem::path& folder, const std::string& dataFilePath) {
    switch (OwnerOfTempPackFolder(folder, dataFilePath)) {
        case TempPackFolderOwner::DataFile:
            return true;
        case TempPackFolderOwner::OtherFile:
            return false;
        case TempPackFolderOwner::Nobody:
            break;
    }
    // A Nobody folder is created if needed, and any marker already in it is overwritten by this
    // data file's path.
    if (!platform::IsFolder(folder) && !platform::CreateFolders(folder)) return false;
    const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>(dataFilePath.data()),
                                             dataFilePath.size());
    return platform::ReplaceFileAtomically(folder / kTempPackMarkerName, text);
}

std::string TempPackFolderMarkedFile(const std::filesystem::path& folder) {
    const std::optional<std::vector<std::uint8_t>> named = platform::ReadWholeFile(folder / kTempPackMarkerName);
    // An unreadable marker gives an empty text.
    return named ? std::string(named->begin(), named->end()) : std::string();
}

Failure ForeignTempPacksFailure(const std::filesystem::path& folder) {
    // The message shows the path from the marker.
    return {FailureBox::EngineWarning, "临时数据包文件夹保存着另一个数据文件的修改，未使用：\r\n",
            TempPackFolderMarkedFile(folder) + "\r\n请先打开该数据文件，保存或撤销这些修改。"};
}

bool DeleteTempPacks(const std::filesystem::path& folder, std::uint64_t packCount) {
    bool deleted = true;
    // Only indices below packCount are tried. Missing files count as deleted, and a failed removal
    // does not stop the loop.
    for (std::uint64_t i = 0; i < packCount; ++i) {
        const std::filesystem::path tempPack = TempPackPath(folder, i);
        if (platform::IsRegularFile(tempPack) && !platform::RemoveFile(tempPack)) deleted = false;
    }
    return deleted;
}

std::uint64_t ProbeReplacementFile(std::span<const std::uint8_t> bytes, ByteOrder order) {
    const ByteReader reader(bytes);
    std::optional<std::uint32_t> total;
    // The first matching header wins. LWC's total is always read little-endian, whatever `order`
    // is.
    if (HasZp1Magic(bytes, order))
        total = reader.U32(kZp1TotalOffset, order);
    else if (reader.Matches(0, "LWC"))
        total = reader.U32LE(kLwcDecodedSizeOffset);
    else if (ProbeChunkedZlib(bytes, bytes.size(), order))
        total = reader.U32(kChunkedZlibTotalOffset, order);
    // A file with no recognised header, or with a header too short to hold the field, gives its
    // own byte count.
    return total.value_or(bytes.size());
}

}  // namespace engine
