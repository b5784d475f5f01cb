#pragma once
// The G1M model: "_M1G" and nothing else read; it stays whole.
#include "engine/byte_reader.h"

namespace engine {

bool RecogniseG1m(const ByteReader& bytes, ByteOrder order);

}  // namespace engine
