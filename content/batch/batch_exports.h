#pragma once
// The four batch exports: the packs nRangeFirst..nRangeLast of the request written as numbered
// files into its strBatchFolder. They stop early when the counters' bAbort is raised.
#include "content/batch/batch_context.h"

namespace content {

void BatchExportPictures(BatchContext& context);
void BatchExportSounds(BatchContext& context);
void BatchExportDataBlocks(BatchContext& context);
void BatchExportModels(BatchContext& context);

}  // namespace content
