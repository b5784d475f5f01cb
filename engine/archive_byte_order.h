#pragma once
// The byte order of the words in the archive's own formats, which the last loaded index decided.
#include "engine/byte_reader.h"
#include "engine/engine_globals.h"

namespace engine {

inline ByteOrder ArchiveByteOrder() { return g_bBigEndian ? ByteOrder::Big : ByteOrder::Little; }

}  // namespace engine
