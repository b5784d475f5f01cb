#include "content/batch/batch_imports.h"

namespace content {

void BatchImportPictures(BatchContext&) {}
void BatchImportSounds(BatchContext&) {}
void BatchImportDataBlocks(BatchContext&) {}
void BatchImportModels(BatchContext&) {}

}  // namespace content
