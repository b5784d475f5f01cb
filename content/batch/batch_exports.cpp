#include "content/batch/batch_exports.h"

namespace content {

void BatchExportPictures(BatchContext&) {}
void BatchExportSounds(BatchContext&) {}
void BatchExportDataBlocks(BatchContext&) {}
void BatchExportModels(BatchContext&) {}

}  // namespace content
