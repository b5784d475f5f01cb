#include "plugins/texconv/single_colour_table.h"

#include <cstdlib>

#include "plugins/texconv/colour_codes.h"

namespace texconv {
namespace {

template <std::size_t Codes>
std::array<CodePair, 256> BuildTable(const std::array<std::uint8_t, Codes>& expansion, bool threeColour) {
    std::array<CodePair, 256> table{};
    for (int value = 0; value < 256; ++value) {
        int bestError = 256;
        int bestSpread = 256;
        for (std::size_t first = 0; first < Codes; ++first)
            for (std::size_t second = 0; second < Codes; ++second) {
                const int p0 = expansion[first];
                const int p1 = expansion[second];
                const int entry = threeColour ? (p0 + p1) / 2 : (2 * p0 + p1 + 1) / 3;
                const int error = std::abs(entry - value);
                const int spread = std::abs(p0 - p1);
                if (error < bestError || (error == bestError && spread < bestSpread)) {
                    bestError = error;
                    bestSpread = spread;
                    table[value] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                                    static_cast<std::uint8_t>(error)};
                }
            }
    }
    return table;
}

}  // namespace

const SingleColourTables& GetSingleColourTables() {
    static const SingleColourTables tables{BuildTable(kExpand5, false), BuildTable(kExpand6, false),
                                           BuildTable(kExpand5, true), BuildTable(kExpand6, true)};
    return tables;
}

}  // namespace texconv
