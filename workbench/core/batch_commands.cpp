#include "workbench/core/batch_commands.h"

#include "engine/engine_globals.h"
#include "platform/path_text.h"
#include "workbench/core/view_globals.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

void BatchCommands::OnBatchImport() {
    if (g_bBatchRunning) return;
    g_bBusy = true;
    if (!m_prompts.RunImportDialog(m_parameters)) {
        g_bBusy = false;
        return;
    }
    m_progress.Open(true, m_parameters, g_nPackCount);
}

void BatchCommands::OnBatchExport() {
    if (g_bBatchRunning) return;
    if (!m_prompts.RunExportDialog(m_parameters)) return;
    m_progress.Open(false, m_parameters, g_nPackCount);
}

bool BatchLauncher::Start() {
    if (m_runner.Running()) return false;
    m_runner.Join();  // the thread of the batch before, which has returned already
    content::BatchSettings settings;
    settings.logOut = g_bLogOut;
    settings.importRaw = g_bImportRaw;
    settings.packMode = g_nPackMode;
    m_context.reset();
    m_context.emplace(content::BatchContext{
        m_view, m_progress,
        content::OpenDataFile{g_strDataFileName, g_strDataFilePath, g_bLooseFile, g_nPackCount},
        platform::PathFromUtf8(g_strExeDir), settings, g_bBusy, engine::g_curPack, engine::g_archiveIndex,
        g_nCurPack});
    return m_runner.Start(*m_context);
}

}  // namespace workbench
