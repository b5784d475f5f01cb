/*
 * Carries the batch thread's requests to the preview: each lambda runs on the UI thread through
 * the invoker and changes the view's archive or the command globals there, so the worker never
 * touches them itself.
 */
#include "workbench/core/batch_view_adapter.h"

#include <stdexcept>

#include "platform/ui_invoker.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

void BatchViewAdapter::LoadPack(std::uint32_t pack) {
    const platform::InvokeOutcome outcome = platform::InvokeOnUiThread([this, pack] {
        m_view.Archive().nCurPack = pack;
        m_view.LoadCurrentPack();
    });
    // Any outcome other than Ran counts as not loaded, whatever the invoker's reason.
    if (outcome != platform::InvokeOutcome::Ran) throw std::runtime_error("the pack was not loaded");
}

void BatchViewAdapter::ShowFrame(std::uint32_t frame) {
    platform::InvokeOnUiThread([this, frame] {
        m_view.Archive().nCurFrame = frame;
        m_view.ShowCurrentFrame();
    });
}

void BatchViewAdapter::ClearCommandFlags() {
    // The outcome is not checked: when the invoker does not run this, the flags stay as they were.
    platform::InvokeOnUiThread([] {
        g_bFileOpen = false;
        g_bFrameCmds = false;
        g_bCanSave = false;
        g_bCanRevert = false;
    });
}

void BatchViewAdapter::ResumeAfterStop() {
    platform::InvokeOnUiThread([this] {
        g_bFileOpen = true;
        g_bFrameCmds = m_view.Archive().bHasFrames;
        g_bCanSave = true;
        g_bCanRevert = true;
    });
}

void BatchViewAdapter::PostOpenDataFile() {
    platform::PostToUiThread([this] { m_view.ReopenDataFile(); });
}

}  // namespace workbench
