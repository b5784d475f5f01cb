#pragma once
// The batch commands of the preview, Batch import (32802) and Batch export (32803), which the
// tree forwards too: the parameter dialog, then the progress dialog prepared for the batch.
// Its start button hands the batch to BatchLauncher. UI thread only.
#include <optional>

#include "content/batch/batch_context.h"
#include "content/batch/batch_thread.h"
#include "content/open_archive.h"
#include "workbench/core/batch_dialogs.h"
#include "workbench/core/progress_dialog_core.h"

namespace workbench {

// The modal parameter dialogs 330 and 332; true when the user confirmed them.
class BatchParameterPrompts {
  public:
    virtual ~BatchParameterPrompts() = default;
    virtual bool RunImportDialog(BatchParameters& parameters) = 0;
    virtual bool RunExportDialog(BatchParameters& parameters) = 0;
};

class BatchCommands {
  public:
    BatchCommands(BatchParameterPrompts& prompts, CPROGRESSDlg& progress, const content::OpenArchive& archive)
        : m_prompts(prompts), m_progress(progress), m_archive(archive) {}

    // CQuarnelView::OnBatchImport: the import dialog raises g_bBusy; a cancel lowers it again.
    void OnBatchImport();
    // CQuarnelView::OnBatchExport: g_bBusy is left alone.
    void OnBatchExport();

    const BatchParameters& Parameters() const { return m_parameters; }

  private:
    BatchParameterPrompts& m_prompts;
    CPROGRESSDlg& m_progress;
    const content::OpenArchive& m_archive;
    // What the dialogs were left with (kind, folder, range texts), kept from one run to the next.
    BatchParameters m_parameters;
};

// Starts the batch thread over the open data file as the view holds it: the worker is given
// copies of the request, the file, the settings and the index at the moment of the start, and
// the current pack to work in.
class BatchLauncher {
  public:
    BatchLauncher(content::BatchView& view, content::BatchProgress& progress, content::OpenArchive& archive)
        : m_view(view), m_progress(progress), m_archive(archive) {}
    // Waits for a batch still ending; call it where the UI thread may wait.
    ~BatchLauncher() { m_runner.Join(); }

    // False (nothing started) while a batch runs. `counters` must outlive the batch.
    bool Start(const content::BatchRequest& request, content::BatchCounters& counters);
    bool Running() const { return m_runner.Running(); }
    void Join() { m_runner.Join(); }

  private:
    content::BatchView& m_view;
    content::BatchProgress& m_progress;
    content::OpenArchive& m_archive;
    std::optional<content::BatchContext> m_context;
    content::BatchRunner m_runner;
};

}  // namespace workbench
