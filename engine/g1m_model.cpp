#include "engine/g1m_model.h"

namespace engine {
namespace {

constexpr std::uint32_t kMagic = 0x47314D5F;  // "_M1G" read little-endian

}  // namespace

bool RecogniseG1m(const ByteReader& bytes, ByteOrder order) { return bytes.U32(0, order) == kMagic; }

}  // namespace engine
