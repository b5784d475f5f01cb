/*
 * Carries the batch commands from the parameter dialog to the progress dialog, and starts the
 * batch thread: Start builds a fresh context from the globals and the archive as they stand, then
 * hands it to the runner.
 */
#include "workbench/core/batch_commands.h"

#include "platform/path_text.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

void BatchCommands::OnBatchImport() {
    if (g_bBatchRunning) return;
    // Raised before the dialog opens and lowered again only when it is cancelled.
    g_bBusy = true;
    if (!m_prompts.RunImportDialog(m_parameters)) {
        g_bBusy = false;
        return;
    }
    m_progress.Open(true, m_parameters, m_archive.nPackCount);
}

void BatchCommands::OnBatchExport() {
    if (g_bBatchRunning) return;
    if (!m_prompts.RunExportDialog(m_parameters)) return;
    m_progress.Open(false, m_parameters, m_archive.nPackCount);
}

bool BatchLauncher::Start(const content::BatchRequest& request, content::BatchCounters& counters) {
    if (m_runner.Running()) return false;
    m_runner.Join();  // the thread of the batch before, which has returned already
    content::BatchSettings settings;
    settings.logOut = g_bLogOut;
    settings.importRaw = g_bImportRaw;
    settings.packMode = g_nPackMode;
    // The old context is destroyed first, since the joined runner no longer reads it.
    m_context.reset();
    m_context.emplace(content::BatchContext{
        m_view, m_progress, request, m_archive.File(), platform::PathFromUtf8(g_strExeDir), settings,
        m_archive.archiveIndex, m_archive.nCurPack, m_archive.curPack, g_bBusy, counters});
    return m_runner.Start(*m_context);
}

}  // namespace workbench
