#pragma once
// Everything a batch needs on the window side: the parameter dialogs, the progress dialog and
// its window, the progress the batch thread reports through the UI invoker, and the launcher
// that starts the thread. The pane cores own one and give its commands to the preview.
#include "workbench/core/batch_commands.h"
#include "workbench/core/progress_dialog_core.h"
#include "workbench/ui/batch_parameter_dialogs.h"
#include "workbench/ui/progress_dialog.h"

namespace workbench {

class BatchWindows {
  public:
    BatchWindows(wxWindow* owner, FolderPrompt& folders, content::BatchView& view,
                 content::OpenArchive& archive);

    BatchCommands& Commands() { return m_commands; }
    CPROGRESSDlg& Progress() { return m_progress; }
    ProgressDialogWindow& ProgressWindowOf() { return m_window; }

  private:
    ParameterDialogPrompts m_prompts;
    ProgressDialogWindow m_window;
    CPROGRESSDlg m_progress;
    DialogBatchProgress m_batchProgress;
    // Declared after what the batch thread calls, so that it is joined before they go.
    BatchLauncher m_launcher;
    BatchCommands m_commands;
};

}  // namespace workbench
