#pragma once
// The four batch imports. Each puts the numbered files of the request's strBatchFolder into the
// open data file and commits at once: the data file is rebuilt (or the loose file replaced), the temporary
// packs are deleted after that succeeded, and the view is asked to reopen the file.
#include "content/batch/batch_context.h"

namespace content {

void BatchImportPictures(BatchContext& context);
void BatchImportSounds(BatchContext& context);
void BatchImportDataBlocks(BatchContext& context);
void BatchImportModels(BatchContext& context);

}  // namespace content
