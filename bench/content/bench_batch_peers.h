#pragma once
// The peers a batch benchmark hands the batch commands: a progress that shows nothing, and a
// view that only loads the pack it is asked for (the benchmark says how).
#include <cstdint>
#include <string>

#include "content/batch/batch_peers.h"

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

}  // namespace bench
