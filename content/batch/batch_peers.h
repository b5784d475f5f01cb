#pragma once
// What the batch thread asks of the view and of the progress display. Every call returns after
// the UI thread has done it (except the posted reopen); the workbench implements them through
// the UI invoker, tests with recorders.
#include <cstdint>
#include <string>

namespace content {

class BatchView {
  public:
    virtual ~BatchView() = default;
    // The current pack number := pack, then the view loads it as the current pack tree, from its temporary
    // pack when one exists.
    virtual void LoadPack(std::uint32_t pack) = 0;
    // The current frame number := frame, then the view shows it.
    virtual void ShowFrame(std::uint32_t frame) = 0;
    // Turns off the commands that act on the open file (file open, frame commands, save and
    // revert) for the length of an import; the reopen turns them on again.
    virtual void ClearCommandFlags() = 0;
    // An import stopped before its rebuild while the current pack still holds edits that could
    // not be written: the commands come back as after a load of that pack, save and revert on,
    // and nothing is reloaded.
    virtual void ResumeAfterStop() = 0;
    // Posted, never waited for: the view reopens the data file at pack 1.
    virtual void PostOpenDataFile() = 0;
};

class BatchProgress {
  public:
    virtual ~BatchProgress() = default;
    // An import's status line; `text` is already translated (the counters' strProgressStatus holds it too).
    virtual void ShowStatus(const std::string& text) = 0;
    // An export's step: the display shows "导出  done/total" from the counters.
    virtual void ShowProgress() = 0;
    // The bar's range 0..total (a display that counts in 16 bits keeps the low 16 bits).
    virtual void SetRange(std::uint32_t total) = 0;
    virtual void SetPosition(std::uint32_t done) = 0;
    // The batch thread is done with its worker.
    virtual void Finished() = 0;
};

}  // namespace content
