#include "engine/archive_rebuild.h"

#include "engine/archive_rebuild_steps.h"
#include "engine/index_records.h"
#include "engine/rebuild_journal.h"
#include "engine/temp_packs.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace engine {
namespace {

bool WriteFlushed(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::optional<platform::File> file = platform::File::Open(path, platform::FileAccess::CreateEmpty);
    return file && file->WriteAt(0, bytes) && file->Flush();
}

// Whether record 0's decoded size, written in the archive's order, would read in the other
// order when the index is loaded again.
bool ByteOrderWouldFlip(std::uint64_t decodedSize, ByteOrder order) {
    const std::uint64_t readLittleEndian = order == ByteOrder::Big ? ByteSwap64(decodedSize) : decodedSize;
    return IndexByteOrder(readLittleEndian) != order;
}

bool FirstRecordStaysReadable(const IndexImage& image, const std::filesystem::path& folder) {
    if (image.RecordCount() == 0) return true;
    const std::filesystem::path tempPack = TempPackPath(folder, 0);
    if (!platform::IsRegularFile(tempPack)) return true;
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(tempPack);
    return !bytes || !ByteOrderWouldFlip(ProbeReplacementFile(*bytes, image.Order()), image.Order());
}

bool InstallFullRewrite(IndexImage& image, const RebuildPaths& paths) {
    const std::filesystem::path indexFile = platform::PathFromUtf8(paths.indexPath);
    const std::filesystem::path newData = NewDataFileFor(paths.dataFile);
    const std::filesystem::path newIndex = platform::SideFileFor(indexFile);
    const std::filesystem::path commitMark = CommitMarkFor(indexFile);
    // The folder is flushed so that the mark is on the disk before the first rename: a crash
    // after it must find the mark, or the data file would stand renamed beside the old index.
    if (!RewriteAllEntries(image, paths, newData) || !WriteFlushed(newIndex, image.Bytes()) ||
        !WriteFlushed(commitMark, {}) || !platform::FlushFolder(platform::FolderOf(indexFile))) {
        platform::RemoveFile(newData);
        platform::RemoveFile(newIndex);
        platform::RemoveFile(commitMark);
        return false;
    }
    return FinishFullRewrite(paths.indexPath);
}

}  // namespace

RebuildMode RebuildModeFromPackMode(std::uint32_t packMode) {
    return packMode == 0 ? RebuildMode::FullRewrite : RebuildMode::Append;
}

std::optional<ByteBuffer> ReadDataRange(const std::optional<platform::File>& data, std::uint64_t offset,
                                        std::uint64_t storedSize) {
    std::optional<ByteBuffer> bytes = AllocOrWarn(storedSize);
    if (!bytes || !data || bytes->empty()) return bytes;
    if (!data->ReadAt(offset, *bytes)) return std::nullopt;
    return bytes;
}

std::uint64_t PlaceEntry(std::uint64_t position, std::uint64_t i, std::uint64_t decodedSize,
                         std::uint64_t alignment) {
    return position == 0 && i > 0 && decodedSize != 0 ? alignment : position;
}

RebuildOutcome RebuildArchive(CArchiveIndex& index, const std::filesystem::path& folder, RebuildMode mode) {
    const std::string indexPath = index.m_strIdxPath;
    const RebuildPaths paths{folder, platform::PathFromUtf8(index.GetBinPath()), indexPath};
    const RebuildOutcome failed{
        RebuildResult::Failed,
        {{FailureBox::EngineWarning, "重建数据文件失败，修改仍保存在临时数据包中，可以再次保存：\r\n",
          index.GetBinPath()}}};
    if (!CompleteInterruptedRebuild(indexPath)) return failed;
    if (OwnerOfTempPackFolder(folder, indexPath) == TempPackFolderOwner::OtherFile)
        return {RebuildResult::ForeignTempPacks, {ForeignTempPacksFailure(folder)}};
    std::optional<IndexImage> image = IndexImage::Read(platform::PathFromUtf8(indexPath), index.Order());
    if (!image)
        return {RebuildResult::IndexUnreadable,
                {{FailureBox::EngineWarning, kIndexUnreadableText, indexPath}}};
    if (!FirstRecordStaysReadable(*image, folder)) {
        return {
            RebuildResult::ByteOrderWouldFlip,
            {{FailureBox::EngineWarning, "第 1 个数据包的新解压大小会使索引的字节序被误判，未重建！", {}}}};
    }
    // Without records no byte of the data file is reachable, so it is left as it is.
    const bool written =
        image->RecordCount() == 0
            ? platform::ReplaceFileAtomically(platform::PathFromUtf8(indexPath), image->Bytes())
        : mode == RebuildMode::FullRewrite
            ? InstallFullRewrite(*image, paths)
            : InstallAppend(*image, paths);
    if (!written) return failed;
    index.Reset();
    return {RebuildResult::Rebuilt, index.Load(indexPath).failures};
}

}  // namespace engine
