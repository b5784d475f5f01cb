/*
 * Precomputes, for every 8-bit channel value, the endpoint code pair whose interpolated entry
 * lands nearest. There is a table each for 5- and 6-bit codes in the four- and three-colour modes.
 * GetSingleColourTables builds all four on its first call and keeps them in a function-local
 * static.
 */
#include "plugins/texconv/single_colour_table.h"

#include <algorithm>
#include <cstdlib>

#include "plugins/texconv/colour_codes.h"

namespace texconv {
namespace {

// For each first code only the second codes near the one that would hit the value matter, so
// the search looks at those three and not at every pair.
template <std::size_t Codes>
std::array<CodePair, 256> BuildTable(const std::array<std::uint8_t, Codes>& expansion,
                                     const std::array<std::uint8_t, 256>& nearest, bool threeColour) {
    std::array<CodePair, 256> table{};
    for (int value = 0; value < 256; ++value) {
        // 256 exceeds any possible error (at most 255), so the first pair tried is always
        // recorded.
        int bestError = 256;
        int bestSpread = 256;
        for (std::size_t first = 0; first < Codes; ++first) {
            const int p0 = expansion[first];
            // This is the second endpoint that would make the entry equal `value` exactly, found
            // by inverting the entry formula below. For value 100 and p0 99 in four-colour mode,
            // the aim is 300 - 198 = 102.
            const int aim = std::clamp(threeColour ? 2 * value - p0 : 3 * value - 2 * p0, 0, 255);
            const int centre = nearest[aim];
            for (int second = std::max(0, centre - 1); second <= std::min<int>(Codes - 1, centre + 1);
                 ++second) {
                const int p1 = expansion[second];
                // Four-colour entries round to nearest and three-colour entries truncate: p0 99
                // and p1 102 give (198 + 102 + 1) / 3 = 100.
                const int entry = threeColour ? (p0 + p1) / 2 : (2 * p0 + p1 + 1) / 3;
                const int error = std::abs(entry - value);
                const int spread = std::abs(p0 - p1);
                // Among equal errors the smaller spread wins. A full tie keeps the pair found
                // first, which has the lowest first code and then the lowest second code.
                if (error < bestError || (error == bestError && spread < bestSpread)) {
                    bestError = error;
                    bestSpread = spread;
                    table[value] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                                    static_cast<std::uint8_t>(error)};
                }
            }
        }
    }
    return table;
}

}  // namespace

const SingleColourTables& GetSingleColourTables() {
    // The four arguments fill four5, four6, three5 and three6 in that order, matching the struct's
    // member order.
    static const SingleColourTables tables{
        BuildTable(kExpand5, kNearest5, false), BuildTable(kExpand6, kNearest6, false),
        BuildTable(kExpand5, kNearest5, true), BuildTable(kExpand6, kNearest6, true)};
    return tables;
}

}  // namespace texconv
