/*
 * Wires the batch parts together. The progress dialog's start callback starts the launcher with
 * the dialog's request and counters. Progress reported from the batch thread reaches the dialog
 * through the UI-thread invoker.
 */
#include "workbench/ui/batch_windows.h"

#include "platform/ui_invoker.h"

namespace workbench {

BatchWindows::BatchWindows(wxWindow* owner, FolderPrompt& folders, content::BatchView& view,
                           content::OpenArchive& archive)
    : m_prompts(owner, folders),
      m_window(owner),
      m_progress(m_window, [this] { return m_launcher.Start(m_progress.Request(), m_progress.Counters()); }),
      m_batchProgress(m_progress,
                      [](const std::function<void()>& call) { platform::InvokeOnUiThread(call); }),
      m_launcher(view, m_batchProgress, archive),
      m_commands(m_prompts, m_progress, archive) {
    m_window.Attach(m_progress);
}

}  // namespace workbench
