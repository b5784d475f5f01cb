#pragma once
// The peers a batch benchmark hands the batch commands: a progress that shows nothing, and a
// view that only loads the pack it is asked for (the benchmark says how).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "content/batch/batch_context.h"
#include "content/batch/batch_imports.h"
#include "content/batch/batch_peers.h"
#include "platform/path_text.h"

namespace bench {

class SilentProgress final : public content::BatchProgress {
  public:
    void ShowStatus(const std::string&) override {}
    void ShowProgress() override {}
    void SetRange(std::uint32_t) override {}
    void SetPosition(std::uint32_t) override {}
    void Finished() override {}
};

class LoadOnlyView : public content::BatchView {
  public:
    void ShowFrame(std::uint32_t) override {}
    void ClearCommandFlags() override {}
    void ResumeAfterStop() override {}
    void PostOpenDataFile() override {}
};

// The picture import of the numbered files in `mods` into `file`, as the batch thread runs it
// with pack 1 shown.
inline void ImportPicturesFrom(const std::filesystem::path& mods, content::BatchView& view,
                               const content::OpenDataFile& file, const std::filesystem::path& programFolder,
                               const engine::CArchiveIndex& index, engine::CPackTree& pack) {
    SilentProgress progress;
    std::atomic<bool> busy{false};
    content::BatchCounters counters;
    content::BatchRequest request;
    request.strBatchFolder = platform::Utf8FromPath(mods);
    content::BatchContext context{view, progress, request, file, programFolder, {}, index, 1, pack, busy, counters};
    content::BatchImportPictures(context);
}

}  // namespace bench
