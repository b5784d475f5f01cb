#include "engine/rebuild_journal.h"

#include "engine/archive_rebuild.h"
#include "engine/index_records.h"
#include "engine/temp_packs.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace engine {
namespace {

std::filesystem::path WithSuffix(std::filesystem::path path, const char* suffix) {
    path += suffix;
    return path;
}

std::filesystem::path DataFileOf(const std::string& indexPath) {
    CArchiveIndex index;
    index.m_strIdxPath = indexPath;
    return platform::PathFromUtf8(index.GetBinPath());
}

bool RemoveIfThere(const std::filesystem::path& path) {
    return !platform::IsRegularFile(path) || platform::RemoveFile(path) || !platform::IsRegularFile(path);
}

// The index in the byte order its own record 0 gives, as its load will read it.
std::optional<IndexImage> ReadInItsOwnOrder(const std::filesystem::path& indexFile) {
    std::optional<IndexImage> image = IndexImage::Read(indexFile, ByteOrder::Little);
    if (!image || image->RecordCount() == 0) return image;
    const ByteOrder order = IndexByteOrder(image->Record(0).decodedSize);
    return order == ByteOrder::Little ? image : IndexImage::Read(indexFile, order);
}

// Does an append cut short again from its temporary packs, over the index as it stands: the old
// one, or the new one when only the mark's removal was left.
Outcome FinishAppend(const std::string& indexPath) {
    const std::filesystem::path indexFile = platform::PathFromUtf8(indexPath);
    const std::filesystem::path mark = AppendMarkFor(indexFile);
    if (!platform::IsRegularFile(mark)) return {true, {}};
    const std::optional<std::vector<std::uint8_t>> folderText = platform::ReadWholeFile(mark);
    std::optional<IndexImage> image = ReadInItsOwnOrder(indexFile);
    if (!folderText || !image) return {};
    // The mark always names the full path of the folder the append read; one that names no such
    // folder, or a folder that holds another data file's edits, is not followed anywhere.
    const std::filesystem::path folder =
        platform::PathFromUtf8(std::string(folderText->begin(), folderText->end()));
    if (!folder.is_absolute() || OwnerOfTempPackFolder(folder, indexPath) == TempPackFolderOwner::OtherFile)
        return {};
    const RebuildPaths paths{folder, DataFileOf(indexPath), indexPath};
    return InstallAppend(*image, paths);
}

}  // namespace

std::filesystem::path NewDataFileFor(const std::filesystem::path& dataFile) { return WithSuffix(dataFile, ".new"); }

std::filesystem::path CommitMarkFor(const std::filesystem::path& indexFile) {
    return WithSuffix(indexFile, ".commit");
}

std::filesystem::path AppendMarkFor(const std::filesystem::path& indexFile) {
    return WithSuffix(indexFile, ".append");
}

bool MarkAppendStarted(const RebuildPaths& paths) {
    const std::string folder = platform::Utf8FromPath(paths.folder);
    return platform::ReplaceFileAtomically(
        AppendMarkFor(platform::PathFromUtf8(paths.indexPath)),
        std::span(reinterpret_cast<const std::uint8_t*>(folder.data()), folder.size()));
}

bool EndAppend(const RebuildPaths& paths) {
    return RemoveIfThere(AppendMarkFor(platform::PathFromUtf8(paths.indexPath)));
}

bool AppendUnfinished(const std::string& indexPath) {
    return platform::IsRegularFile(AppendMarkFor(platform::PathFromUtf8(indexPath)));
}

bool FinishFullRewrite(const std::string& indexPath) {
    const std::filesystem::path indexFile = platform::PathFromUtf8(indexPath);
    const std::filesystem::path dataFile = DataFileOf(indexPath);
    const std::filesystem::path newData = NewDataFileFor(dataFile);
    const std::filesystem::path newIndex = platform::SideFileFor(indexFile);
    const std::filesystem::path commitMark = CommitMarkFor(indexFile);
    if (!platform::IsRegularFile(commitMark)) {
        // Cut short before its files were complete: the old data file and index stand, and the
        // new files are only in the way of the next rewrite.
        RemoveIfThere(newData);
        RemoveIfThere(newIndex);
        return true;
    }
    // The data file first, then the index: each rename is repeated by the next attempt until
    // the mark is gone.
    if (platform::IsRegularFile(newData) && !platform::RenameReplacing(newData, dataFile)) return false;
    if (platform::IsRegularFile(newIndex) && !platform::RenameReplacing(newIndex, indexFile)) return false;
    // The renames must be on the disk before the mark goes, or a crash could undo them unmarked.
    if (!platform::FlushFolder(platform::FolderOf(indexFile))) return false;
    return RemoveIfThere(commitMark);
}

Outcome CompleteInterruptedRebuild(const std::string& indexPath) {
    if (!FinishFullRewrite(indexPath)) return {};
    return FinishAppend(indexPath);
}

}  // namespace engine
