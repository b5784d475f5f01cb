#pragma once
// The pack the batch benchmarks fill their games with: one DXT1 texture of 2^log2Side pixels a
// side, as a generated game of that many packs holds.
#include <cstdint>

#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/texture_builder.h"

namespace bench {

inline fixtures::Bytes BenchTexturePack(std::uint8_t log2Side) {
    const std::size_t side = std::size_t{1} << log2Side;
    return fixtures::BuildG1t(
        {fixtures::BuildTextureNode(fixtures::TextureNodeSpec{}
                                        .Format(0x06)
                                        .Log2Size(log2Side, log2Side)
                                        .Data(fixtures::PatternBytes(side * side / 2, 3)))});
}

}  // namespace bench
