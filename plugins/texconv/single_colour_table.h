#pragma once
// Blocks of one colour: for every 8-bit value of a channel, the pair of codes whose
// interpolated entry (2/3 of the way in the four-colour mode, halfway in the three-colour
// mode) comes nearest to it under the game's decoder, the closest pair among equals.
#include <array>
#include <cstdint>

namespace texconv {

struct CodePair {
    std::uint8_t first = 0;   // the endpoint weighted 2/3 (or 1/2)
    std::uint8_t second = 0;  // the endpoint weighted 1/3 (or 1/2)
    std::uint8_t error = 0;   // distance of the entry from the value
};

struct SingleColourTables {
    std::array<CodePair, 256> four5;
    std::array<CodePair, 256> four6;
    std::array<CodePair, 256> three5;
    std::array<CodePair, 256> three6;
};

const SingleColourTables& GetSingleColourTables();

}  // namespace texconv
