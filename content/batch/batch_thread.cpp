#include "content/batch/batch_thread.h"

#include "content/batch/batch_exports.h"
#include "content/batch/batch_imports.h"
#include "content/batch/batch_state.h"

namespace content {
namespace {

using Worker = void (*)(BatchContext&);

// Rows: export, import; columns: BatchKind.
constexpr Worker kWorkers[2][4] = {
    {BatchExportPictures, BatchExportSounds, BatchExportDataBlocks, BatchExportModels},
    {BatchImportPictures, BatchImportSounds, BatchImportDataBlocks, BatchImportModels},
};

}  // namespace

void BatchThreadProc(BatchContext& context) {
    const std::uint32_t kind = context.request.nBatchKind;
    if (kind < std::size(kWorkers[0])) {
        // An escaping exception would end the process with the display waiting and the busy
        // flag raised. Nothing was deleted before the commit, so the commands an import turned
        // off come back over whatever the view holds; an export turned none off.
        const bool import = context.request.bBatchImport;
        try {
            kWorkers[import ? 1 : 0][kind](context);
        } catch (...) {
            context.busy = false;
            if (import) context.view.ResumeAfterStop();
        }
    }
    context.progress.Finished();
}

BatchRunner::~BatchRunner() { Join(); }

bool BatchRunner::Start(BatchContext& context) {
    if (m_running.exchange(true)) return false;
    Join();  // the thread of the batch before, which has returned already
    m_thread = std::thread([this, &context] {
        BatchThreadProc(context);
        m_running = false;
    });
    return true;
}

void BatchRunner::Join() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace content
