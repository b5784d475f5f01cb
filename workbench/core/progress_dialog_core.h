#pragma once
// The progress dialog 333 (g_progressDlg) without its window: prepared for each batch, it
// starts the batch thread from its start button, lets the user abort an export, shows the
// progress text and bar, and hides itself when the batch is finished. UI thread only.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "content/batch/batch_peers.h"
#include "content/batch/batch_state.h"
#include "workbench/core/batch_dialogs.h"

namespace workbench {

// The dialog's window: created once, then shown and hidden for every batch.
class ProgressWindow {
  public:
    virtual ~ProgressWindow() = default;
    virtual void ShowCentred() = 0;  // created on first use
    virtual void Hide() = 0;
    virtual void SetText(const std::string& text) = 0;  // static 1012
    virtual void EnableStart(bool enabled) = 0;         // button 1 "开始"
    virtual void EnableAbort(bool enabled) = 0;         // button 2 "中止"
    virtual void SetBarRange(std::uint32_t upper) = 0;  // progress bar 1011: 0..upper
    virtual void SetBarPosition(std::uint32_t position) = 0;
};

// Starts BatchThreadProc on the batch thread; false when a batch still runs.
using BatchStarter = std::function<bool()>;

class CPROGRESSDlg {
  public:
    CPROGRESSDlg(ProgressWindow& window, BatchStarter starter)
        : m_window(window), m_starter(std::move(starter)) {}

    // A batch command's IDOK: show the dialog, then prepare it (UM_PREPARE_BATCH) for the batch
    // the parameters describe over a data file of `packCount` packs. Refused while one runs.
    bool Open(bool import, const BatchParameters& parameters, std::uint32_t packCount);

    // The start button: false (nothing started) unless the dialog is ready.
    bool OnOK();
    // The abort button: asks a running export to stop at its next check; in a dialog ready for
    // an import (whose busy flag holds every command) it drops the prepared import.
    void OnBnClickedCancel();
    // Closing the dialog, or Escape: a ready dialog drops its batch; a running one only takes
    // Escape as the abort button, so nothing starts or closes under the batch thread.
    void OnClose();
    void OnEscape();
    // Drops the batch prepared and never started (nothing is written): the dialog hides, and an
    // import gives back the busy flag that its parameter dialog raised.
    void CancelPrepared();
    // UM_PROGRESS: the progress text from the batch's counters or status line.
    void OnMsgProgress();
    void OnMsgBatchFinished();
    void SetBarRange(std::uint32_t total);
    void SetBarPosition(std::uint32_t done);

    // From the start button until the batch is finished.
    bool Running() const { return m_running; }
    bool Ready() const { return m_ready; }
    // The batch prepared last, and how far the batch that runs has come.
    const content::BatchRequest& Request() const { return m_request; }
    content::BatchCounters& Counters() { return m_counters; }

  private:
    void OnMsgPrepareBatch(bool import, const BatchParameters& parameters, std::uint32_t packCount);

    ProgressWindow& m_window;
    BatchStarter m_starter;
    bool m_import = false;
    bool m_ready = false;
    bool m_running = false;
    content::BatchRequest m_request;
    content::BatchCounters m_counters;
};

// What the batch thread sees of the dialog: every call runs on the UI thread through `runOnUi`,
// which returns when the dialog has handled it.
class DialogBatchProgress final : public content::BatchProgress {
  public:
    using UiCall = std::function<void(const std::function<void()>&)>;
    DialogBatchProgress(CPROGRESSDlg& dialog, UiCall runOnUi)
        : m_dialog(dialog), m_runOnUi(std::move(runOnUi)) {}

    void ShowStatus(const std::string& text) override;
    void ShowProgress() override;
    void SetRange(std::uint32_t total) override;
    void SetPosition(std::uint32_t done) override;
    void Finished() override;

  private:
    CPROGRESSDlg& m_dialog;
    UiCall m_runOnUi;
};

}  // namespace workbench
