#pragma once
// A picture as it passes between decoding, picture files and re-encoding: W x H x 4 bytes,
// B, G, R, A per pixel, rows from top to bottom.
#include <cstdint>

#include "engine/alloc_or_warn.h"

namespace content {

struct BgraPicture {
    engine::ByteBuffer pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

inline std::uint64_t BgraByteCount(std::uint64_t width, std::uint64_t height) { return width * height * 4; }

}  // namespace content
