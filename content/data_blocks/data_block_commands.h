#pragma once
// The data-block commands of the preview's context menu: a file dialog around each of the two
// moves of data_block_transfer.h. Their dialog filter and messages are never translated.
#include <cstdint>
#include <string>

#include "content/data_blocks/data_block_transfer.h"
#include "content/file_prompts.h"

namespace content {

enum class DataBlockCommandResult {
    Done,       // the file was written, or the temporary pack (the caller loads the pack again)
    Cancelled,  // the dialog was cancelled: nothing changed
    Refused,    // a message has been shown; no file and no temporary pack changed
};

// Export (command 32824): the stored entry of the current pack, decoded, to a file chosen in a
// save dialog. `lastExt` (m_strLastExt) receives the chosen extension in lower case; ".data" is
// appended unless it is "data", and a lengthened name that exists is replaced only when confirmed.
DataBlockCommandResult ExportDataBlock(const LocatedEntry& located, FilePrompts& prompts,
                                       std::string& lastExt);

// Import (command 32823): a file chosen in an open dialog, encoded like the stored entry, as
// temporary pack `pack` - 1 of `file`. Edits of the pack held only in memory go with the reload.
DataBlockCommandResult ImportDataBlock(const LocatedEntry& located, const OpenDataFile& file,
                                       std::uint32_t pack, FilePrompts& prompts);

}  // namespace content
