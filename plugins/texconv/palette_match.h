#pragma once
// The inner loop of the colour block encoder: every pixel of a block to its nearest palette
// entry. An SSE2 version where the compiler targets it (x86-64 always), a portable one
// everywhere; both give the same indices and the same error, because every value is a small
// integer held exactly in a float.
#include <array>
#include <cstdint>

namespace texconv {

// A block's colours split by channel; weight 1 for pixels that count, 0 for the others.
struct ColourSet {
    alignas(16) std::array<float, 16> r{};
    alignas(16) std::array<float, 16> g{};
    alignas(16) std::array<float, 16> b{};
    alignas(16) std::array<float, 16> weight{};
};

// Four entries as the decoder shows them; an entry that must not be chosen lies far away.
struct Palette {
    alignas(16) std::array<float, 4> r{};
    alignas(16) std::array<float, 4> g{};
    alignas(16) std::array<float, 4> b{};
};

inline constexpr float kUnreachable = 1.0e6f;

// Fills `indices` with each pixel's nearest entry (the lowest one on a tie) and returns the
// weighted sum of squared distances.
float MatchPalette(const ColourSet& colours, const Palette& palette, std::array<std::uint8_t, 16>& indices);
float MatchPalettePortable(const ColourSet& colours, const Palette& palette,
                           std::array<std::uint8_t, 16>& indices);

// The same error without the indices, for trying many palettes quickly.
float PaletteError(const ColourSet& colours, const Palette& palette);
float PaletteErrorPortable(const ColourSet& colours, const Palette& palette);

}  // namespace texconv
