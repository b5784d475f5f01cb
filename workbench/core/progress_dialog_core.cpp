/*
 * Keeps the progress dialog's state: Open prepares a batch and marks it ready, OnOK starts it and
 * marks it running, OnMsgBatchFinished ends the run, and CancelPrepared drops a ready batch that
 * never started. The globals g_bBusy and g_bBatchRunning are raised and lowered here in step with
 * those states. DialogBatchProgress is the batch thread's side: each of its calls is handed to the
 * UI thread, where it reaches the dialog's progress and finish handlers.
 */
#include "workbench/core/progress_dialog_core.h"

#include "content/batch/batch_state.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

namespace {

// The bar's range until the worker sets the real one.
constexpr std::uint32_t kPreparedBarRange = 10;

}  // namespace

bool CPROGRESSDlg::Open(bool import, const BatchParameters& parameters, std::uint32_t packCount) {
    // A dialog still ready from an earlier Open is prepared again over it; only a running batch
    // refuses.
    if (m_running) return false;
    // An import confirmed and never started left the busy flag raised; nothing else would lower it.
    if (m_ready && m_import && !import) g_bBusy = false;
    m_request.bBatchImport = import;
    m_request.nBatchKind = parameters.kind;
    m_request.strBatchFolder = parameters.folder;
    m_window.ShowCentred();
    // The request's range fields are filled in by the prepare step, after the kind and folder set
    // above.
    OnMsgPrepareBatch(import, parameters, packCount);
    return true;
}

void CPROGRESSDlg::OnMsgPrepareBatch(bool import, const BatchParameters& parameters,
                                     std::uint32_t packCount) {
    m_import = import;
    m_counters.bAbort = false;
    m_window.SetText("");
    // Abort is disabled first and enabled again only for an import, so a prepared export cannot be
    // aborted before it starts.
    m_window.EnableAbort(false);
    m_window.EnableStart(true);
    // A prepared import holds g_bBusy, and with it every command: its abort button backs out.
    if (import) m_window.EnableAbort(true);
    const BatchRange range =
        PrepareBatchRange(import, parameters.rangeFirst, parameters.rangeLast, packCount);
    m_request.nRangeFirst = range.first;
    m_request.nRangeLast = range.last;
    // A placeholder range with the bar at its start; the worker replaces it through SetBarRange.
    m_window.SetBarRange(kPreparedBarRange);
    m_window.SetBarPosition(0);
    m_ready = true;
}

bool CPROGRESSDlg::OnOK() {
    if (!m_ready || m_running) return false;
    // The flag is raised before the starter runs and lowered again if it refuses.
    g_bBatchRunning = true;
    if (!m_starter()) {
        g_bBatchRunning = false;
        return false;
    }
    // A refused start keeps the dialog ready, so the start button can be pressed again.
    m_ready = false;
    m_running = true;
    // Imports cannot be stopped once they run.
    m_window.EnableAbort(!m_import);
    m_window.EnableStart(false);
    return true;
}

void CPROGRESSDlg::OnBnClickedCancel() {
    if (m_ready && m_import) {
        CancelPrepared();
        return;
    }
    // A ready export and a running import ignore the button; bAbort is read by the batch thread.
    if (m_running && !m_import) m_counters.bAbort = true;
}

// While a batch runs this does nothing, since CancelPrepared returns at once.
void CPROGRESSDlg::OnClose() { CancelPrepared(); }

void CPROGRESSDlg::OnEscape() {
    // A ready dialog drops its batch whether import or export.
    if (m_ready) {
        CancelPrepared();
    } else {
        OnBnClickedCancel();
    }
}

void CPROGRESSDlg::CancelPrepared() {
    if (!m_ready || m_running) return;
    m_ready = false;
    if (m_import) g_bBusy = false;
    m_window.EnableStart(false);
    m_window.EnableAbort(false);
    m_window.Hide();
}

void CPROGRESSDlg::OnMsgProgress() {
    m_window.SetText(ProgressText(m_import, m_counters.strProgressStatus.Get(), m_counters.nProgressDone,
                                  m_counters.nProgressTotal));
}

void CPROGRESSDlg::OnMsgBatchFinished() {
    m_running = false;
    g_bBatchRunning = false;
    m_window.EnableAbort(false);
    m_window.Hide();
}

// The toolkit's bar counts in full integers, so the range is not cut to 16 bits.
void CPROGRESSDlg::SetBarRange(std::uint32_t total) { m_window.SetBarRange(total); }

void CPROGRESSDlg::SetBarPosition(std::uint32_t done) { m_window.SetBarPosition(done); }

// Capturing `text` by reference relies on m_runOnUi returning only after the lambda has run.
void DialogBatchProgress::ShowStatus(const std::string& text) {
    m_runOnUi([this, &text] {
        m_dialog.Counters().strProgressStatus.Set(text);
        m_dialog.OnMsgProgress();
    });
}

void DialogBatchProgress::ShowProgress() {
    m_runOnUi([this] { m_dialog.OnMsgProgress(); });
}

void DialogBatchProgress::SetRange(std::uint32_t total) {
    m_runOnUi([this, total] { m_dialog.SetBarRange(total); });
}

void DialogBatchProgress::SetPosition(std::uint32_t done) {
    m_runOnUi([this, done] { m_dialog.SetBarPosition(done); });
}

// The dialog's running state and g_bBatchRunning are lowered on the UI thread, in the same order
// as the other calls.
void DialogBatchProgress::Finished() {
    m_runOnUi([this] { m_dialog.OnMsgBatchFinished(); });
}

}  // namespace workbench
