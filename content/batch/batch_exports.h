#pragma once
// The four batch exports: the packs g_nRangeFirst..g_nRangeLast of the open data file written
// as numbered files into g_strBatchFolder. They stop early when g_bAbort is raised.
#include "content/batch/batch_context.h"

namespace content {

void BatchExportPictures(BatchContext& context);
void BatchExportSounds(BatchContext& context);
void BatchExportDataBlocks(BatchContext& context);
void BatchExportModels(BatchContext& context);

}  // namespace content
