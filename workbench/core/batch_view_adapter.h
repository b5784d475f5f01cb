#pragma once
// The batch thread's way to the preview: each request runs on the UI thread through the UI
// invoker and returns when it has run there (the reopen is posted).
#include "content/batch/batch_context.h"
#include "workbench/core/quarnel_view_core.h"

namespace workbench {

class BatchViewAdapter final : public content::BatchView {
  public:
    explicit BatchViewAdapter(CQuarnelView& view) : m_view(view) {}

    // UM_LOAD_PACK. Throws when the invoker is shut down (the program is closing): the pack
    // was not loaded, so the batch must not go on with the pack before.
    void LoadPack(std::uint32_t pack) override;
    // UM_SHOW_FRAME.
    void ShowFrame(std::uint32_t frame) override;
    // g_bFileOpen, g_bFrameCmds, g_bCanSave, g_bCanRevert := 0, in this order.
    void ClearCommandFlags() override;
    // The pack stays as it is, edits and all: its commands come back, save and revert on.
    void ResumeAfterStop() override;
    // UM_OPEN_DATA_FILE, posted.
    void PostOpenDataFile() override;

  private:
    CQuarnelView& m_view;
};

}  // namespace workbench
