#pragma once
// 5- and 6-bit colour codes as the game's decoder (content/dxt_decoder) shows them: a code
// expands by truncation, v * 255 / 31 or v * 255 / 63, not by repeating its bits. The encoder
// works against exactly these values.
#include <array>
#include <cstdint>

namespace texconv {

template <int Bits>
constexpr std::array<std::uint8_t, (1 << Bits)> MakeExpansion() {
    constexpr int top = (1 << Bits) - 1;
    std::array<std::uint8_t, (1 << Bits)> table{};
    for (int v = 0; v <= top; ++v) table[v] = static_cast<std::uint8_t>(v * 255 / top);
    return table;
}

// std::abs is not constexpr in every standard library.
constexpr int Distance(int a, int b) { return a < b ? b - a : a - b; }

// For every 8-bit value the code whose expansion lies nearest (the lower one on a tie).
template <int Bits>
constexpr std::array<std::uint8_t, 256> MakeNearestCode() {
    constexpr auto expansion = MakeExpansion<Bits>();
    std::array<std::uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        int best = 0;
        for (int code = 1; code < (1 << Bits); ++code)
            if (Distance(expansion[code], value) < Distance(expansion[best], value)) best = code;
        table[value] = static_cast<std::uint8_t>(best);
    }
    return table;
}

inline constexpr std::array<std::uint8_t, 32> kExpand5 = MakeExpansion<5>();
inline constexpr std::array<std::uint8_t, 64> kExpand6 = MakeExpansion<6>();
inline constexpr std::array<std::uint8_t, 256> kNearest5 = MakeNearestCode<5>();
inline constexpr std::array<std::uint8_t, 256> kNearest6 = MakeNearestCode<6>();

// One endpoint as its three codes: red and blue of 5 bits, green of 6.
struct Endpoint {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// The 16-bit word of an endpoint: red in the top 5 bits, blue in the low 5.
inline std::uint16_t PackEndpoint(const Endpoint& e) {
    return static_cast<std::uint16_t>((e.r << 11) | (e.g << 5) | e.b);
}

}  // namespace texconv
