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

Outcome InstallFullRewrite(IndexImage& image, const RebuildPaths& paths) {
    const std::filesystem::path indexFile = platform::PathFromUtf8(paths.indexPath);
    const std::filesystem::path newData = NewDataFileFor(paths.dataFile);
    const std::filesystem::path newIndex = platform::SideFileFor(indexFile);
    const std::filesystem::path commitMark = CommitMarkFor(indexFile);
    Outcome rewritten = RewriteAllEntries(image, paths, newData);
    // The folder is flushed so that the mark is on the disk before the first rename: a crash
    // after it must find the mark, or the data file would stand renamed beside the old index.
    if (!rewritten || !WriteFlushed(newIndex, image.Bytes()) || !WriteFlushed(commitMark, {}) ||
        !platform::FlushFolder(platform::FolderOf(indexFile))) {
        platform::RemoveFile(newData);
        platform::RemoveFile(newIndex);
        platform::RemoveFile(commitMark);
        return {false, std::move(rewritten.failures)};
    }
    return {FinishFullRewrite(paths.indexPath), {}};
}

// Lays out the data file in `mode` and writes the index of `image`.
Outcome WriteRebuilt(IndexImage& image, const RebuildPaths& paths, RebuildMode mode) {
    // Without records no byte of the data file is reachable, so it is left as it is.
    if (image.RecordCount() == 0)
        return {platform::ReplaceFileAtomically(platform::PathFromUtf8(paths.indexPath), image.Bytes()), {}};
    return mode == RebuildMode::FullRewrite ? InstallFullRewrite(image, paths) : InstallAppend(image, paths);
}

}  // namespace

RebuildMode RebuildModeFromPackMode(std::uint32_t packMode) {
    return packMode == 0 ? RebuildMode::FullRewrite : RebuildMode::Append;
}

bool EntryFitsIn(const IndexEntry& entry, std::uint64_t length) {
    return entry.storedSize == 0 || (entry.storedSize <= length && entry.offset <= length - entry.storedSize);
}

ReportedBytes ReadDataRange(const std::optional<platform::File>& data, std::uint64_t offset,
                            std::uint64_t storedSize) {
    if (storedSize == 0) return {ByteBuffer{}, {}};
    // A record is only a claim: the range is held against the file before it is allocated, and
    // a file that ends early gives no entry rather than one padded with zeros.
    const std::optional<std::uint64_t> length = data ? data->Size() : std::nullopt;
    if (!length || !EntryFitsIn({offset, 0, storedSize, 0}, *length)) return {};
    Expected<ByteBuffer> bytes = AllocateBuffer(storedSize);
    if (!bytes) return {std::nullopt, {bytes.Error()}};
    const std::optional<std::size_t> got = data->ReadAt(offset, *bytes);
    if (!got || *got != bytes->size()) return {};
    return {std::move(*bytes), {}};
}

std::uint64_t PlaceEntry(std::uint64_t position, std::uint64_t i, std::uint64_t decodedSize,
                         std::uint64_t alignment) {
    return position == 0 && i > 0 && decodedSize != 0 ? alignment : position;
}

RebuildOutcome RebuildArchive(CArchiveIndex& index, const std::filesystem::path& folder, RebuildMode mode) {
    const std::string indexPath = index.m_strIdxPath;
    const RebuildPaths paths{folder, platform::PathFromUtf8(index.GetBinPath()), indexPath};
    // What kept the rebuild from its work (an allocation failure) shows before its own box.
    const auto failed = [&index](std::vector<Failure> failures) {
        failures.push_back({FailureBox::EngineWarning,
                            "重建数据文件失败，修改仍保存在临时数据包中，可以再次保存：\r\n", index.GetBinPath()});
        return RebuildOutcome{RebuildResult::Failed, std::move(failures)};
    };
    Outcome recovered = CompleteInterruptedRebuild(indexPath);
    if (!recovered) return failed(std::move(recovered.failures));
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
    Outcome written = WriteRebuilt(*image, paths, mode);
    if (!written) return failed(std::move(written.failures));
    index.Reset();
    return {RebuildResult::Rebuilt, index.Load(indexPath).failures};
}

}  // namespace engine
