/*
 * Encodes the 8-byte colour part of a DXT block. Prepare skips pixels outside the picture and, for
 * DXT1, marks those with alpha below 128 as transparent; every other pixel gets weight 1.
 * EncodeColourBlock tries the four-colour mode unless a pixel is transparent, and the three-colour
 * mode when one-bit alpha is on and error remains. Blocks of one colour take their endpoints from
 * precomputed tables; the others start from the principal-axis ends, are refined by least squares
 * and then have single codes nudged. MatchPalette scores each candidate against the palette
 * rebuilt from the quantised codes, and Write orders the endpoints for the chosen mode and packs
 * the indices.
 */
#include "plugins/texconv/colour_block_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "plugins/texconv/colour_codes.h"
#include "plugins/texconv/palette_match.h"
#include "plugins/texconv/single_colour_table.h"

namespace texconv {
namespace {

// Least-squares rounds after the first fit; more hardly ever lower the error further.
constexpr int kRefinementRounds = 2;
// Steps that turn the strongest covariance row towards the principal axis.
constexpr int kPowerIterations = 4;

using Indices = std::array<std::uint8_t, 16>;

struct Vector3 {
    float r = 0;
    float g = 0;
    float b = 0;
};

struct PreparedBlock {
    ColourSet colours;
    std::uint16_t transparent = 0;  // pixels that take index 3 of the three-colour mode
    int counted = 0;                // pixels of weight 1
};

struct Candidate {
    Endpoint first;
    Endpoint second;
    Indices indices{};
    float error = std::numeric_limits<float>::infinity();
    Vector3 aimFirst;  // the unquantised endpoints the codes were rounded from
    Vector3 aimSecond;
};

PreparedBlock Prepare(const BlockPixels& block, bool oneBitAlpha) {
    PreparedBlock prepared;
    for (int n = 0; n < 16; ++n) {
        if (!(block.present >> n & 1)) continue;
        const std::uint8_t* pixel = block.rgba.data() + 4 * n;
        if (oneBitAlpha && pixel[3] < 128) {
            prepared.transparent = static_cast<std::uint16_t>(prepared.transparent | 1 << n);
            continue;
        }
        prepared.colours.r[n] = pixel[0];
        prepared.colours.g[n] = pixel[1];
        prepared.colours.b[n] = pixel[2];
        prepared.colours.weight[n] = 1;
        ++prepared.counted;
    }
    return prepared;
}

// Rounds to nearest after clamping; for example, 130.6 becomes 131 and -4 becomes 0.
std::uint8_t Clamp8(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

Endpoint Quantise(const Vector3& colour) {
    // Red and blue take 5-bit codes and green a 6-bit one, each the code whose truncated expansion
    // lies nearest.
    return {kNearest5[Clamp8(colour.r)], kNearest6[Clamp8(colour.g)], kNearest5[Clamp8(colour.b)]};
}

// The codes of one channel (0 red, 1 green, 2 blue) of both endpoints.
std::uint8_t& Code(Endpoint& endpoint, int channel) {
    // Returns a reference, so callers can change one channel of an endpoint in place.
    return channel == 0 ? endpoint.r : channel == 1 ? endpoint.g : endpoint.b;
}

int Expanded(const Endpoint& endpoint, int channel) {
    return channel == 0 ? kExpand5[endpoint.r] : channel == 1 ? kExpand6[endpoint.g] : kExpand5[endpoint.b];
}

// One channel of the palette as the decoder builds it from the two endpoints.
void SetPaletteChannel(Palette& palette, int channel, const Endpoint& first, const Endpoint& second,
                       bool threeColour) {
    std::array<float, 4>& entries = channel == 0 ? palette.r : channel == 1 ? palette.g : palette.b;
    const int p0 = Expanded(first, channel);
    const int p1 = Expanded(second, channel);
    entries[0] = static_cast<float>(p0);
    entries[1] = static_cast<float>(p1);
    if (threeColour) {
        // The three-colour midpoint truncates (255 and 0 give 127); the decoder's index 3 is
        // transparent in this mode, so it holds kUnreachable rather than a colour.
        entries[2] = static_cast<float>((p0 + p1) / 2);
        entries[3] = kUnreachable;
    } else {
        // Rounded thirds: 255 and 0 give (510+1)/3 = 170 and (255+1)/3 = 85.
        entries[2] = static_cast<float>((2 * p0 + p1 + 1) / 3);
        entries[3] = static_cast<float>((p0 + 2 * p1 + 1) / 3);
    }
}

Palette BuildPalette(const Endpoint& first, const Endpoint& second, bool threeColour) {
    Palette palette;
    for (int channel = 0; channel < 3; ++channel)
        SetPaletteChannel(palette, channel, first, second, threeColour);
    return palette;
}

bool AllOneColour(const PreparedBlock& block) {
    int first = -1;
    for (int n = 0; n < 16; ++n) {
        // Only weighted pixels are compared, with the first one found as the reference.
        if (block.colours.weight[n] == 0) continue;
        if (first < 0) {
            first = n;
            continue;
        }
        if (block.colours.r[n] != block.colours.r[first] || block.colours.g[n] != block.colours.g[first] ||
            block.colours.b[n] != block.colours.b[first])
            return false;
    }
    // A block with no weighted pixel also counts as one colour, but EncodeColourBlock returns on
    // counted == 0 before asking.
    return true;
}

// The ends of the block's colours along their principal axis (power iteration on the
// covariance, started from its strongest row).
std::pair<Vector3, Vector3> PrincipalEnds(const ColourSet& colours, int counted) {
    Vector3 mean;
    for (int n = 0; n < 16; ++n) {
        mean.r += colours.r[n] * colours.weight[n];
        mean.g += colours.g[n] * colours.weight[n];
        mean.b += colours.b[n] * colours.weight[n];
    }
    // Here counted is positive because EncodeColourBlock returns early on zero; weights are 0 or
    // 1, so this is the plain mean of the counted pixels.
    mean = {mean.r / counted, mean.g / counted, mean.b / counted};
    float rr = 0, rg = 0, rb = 0, gg = 0, gb = 0, bb = 0;
    for (int n = 0; n < 16; ++n) {
        const float w = colours.weight[n];
        // Absent pixels have weight 0 and add nothing to the covariance.
        const float dr = (colours.r[n] - mean.r) * w;
        const float dg = (colours.g[n] - mean.g) * w;
        const float db = (colours.b[n] - mean.b) * w;
        rr += dr * dr, rg += dr * dg, rb += dr * db, gg += dg * dg, gb += dg * db, bb += db * db;
    }
    // Starts from the row whose diagonal entry, the variance of its channel, is largest.
    Vector3 axis = rr >= gg && rr >= bb ? Vector3{rr, rg, rb}
                   : gg >= bb           ? Vector3{rg, gg, gb}
                                        : Vector3{rb, gb, bb};
    for (int i = 0; i < kPowerIterations; ++i) {
        const Vector3 next{rr * axis.r + rg * axis.g + rb * axis.b, rg * axis.r + gg * axis.g + gb * axis.b,
                           rb * axis.r + gb * axis.g + bb * axis.b};
        // Rescaling by the largest component at each step keeps the vector from growing or
        // vanishing; a zero product leaves nothing to rescale, so the loop stops.
        const float largest = std::max({std::fabs(next.r), std::fabs(next.g), std::fabs(next.b)});
        if (largest == 0) break;
        const float scale = 1.0f / largest;
        axis = {next.r * scale, next.g * scale, next.b * scale};
    }
    const float length = std::sqrt(axis.r * axis.r + axis.g * axis.g + axis.b * axis.b);
    // With no spread there is no axis, so both ends sit at the mean.
    if (length == 0) return {mean, mean};
    axis = {axis.r / length, axis.g / length, axis.b / length};
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (int n = 0; n < 16; ++n) {
        if (colours.weight[n] == 0) continue;
        // Projects each counted pixel onto the axis; the highest projection becomes the first end
        // and the lowest the second.
        const float t = (colours.r[n] - mean.r) * axis.r + (colours.g[n] - mean.g) * axis.g +
                        (colours.b[n] - mean.b) * axis.b;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    return {{mean.r + high * axis.r, mean.g + high * axis.g, mean.b + high * axis.b},
            {mean.r + low * axis.r, mean.g + low * axis.g, mean.b + low * axis.b}};
}

// The endpoints that best fit the colours for the given indices, or false when the indices
// do not tell two endpoints apart. The sums run per index, so each pixel only adds its colour
// to its index's total.
bool LeastSquares(const ColourSet& colours, const Indices& indices, bool threeColour, Vector3& first,
                  Vector3& second) {
    // The share of the first endpoint for each index: four-colour index 2 takes 2/3 and index 3
    // takes 1/3; three-colour index 2 is the midpoint and index 3 gets 0.
    static constexpr std::array<float, 4> kFourWeights = {1.0f, 0.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    static constexpr std::array<float, 4> kThreeWeights = {1.0f, 0.0f, 0.5f, 0.0f};
    const std::array<float, 4>& weights = threeColour ? kThreeWeights : kFourWeights;
    std::array<Vector3, 4> sums{};
    std::array<float, 4> counts{};
    for (int n = 0; n < 16; ++n) {
        const float w = colours.weight[n];
        Vector3& sum = sums[indices[n]];
        sum.r += colours.r[n] * w, sum.g += colours.g[n] * w, sum.b += colours.b[n] * w;
        counts[indices[n]] += w;
    }
    float aa = 0, ab = 0, bb = 0;
    Vector3 ax, bx;
    for (int k = 0; k < 4; ++k) {
        const float alpha = weights[k];
        const float beta = 1.0f - alpha;
        const float count = counts[k];
        // Summing per index equals summing per pixel, since all pixels on one index share its
        // weights.
        aa += alpha * alpha * count, ab += alpha * beta * count, bb += beta * beta * count;
        ax.r += alpha * sums[k].r, ax.g += alpha * sums[k].g, ax.b += alpha * sums[k].b;
        bx.r += beta * sums[k].r, bx.g += beta * sums[k].g, bx.b += beta * sums[k].b;
    }
    const float determinant = aa * bb - ab * ab;
    // When all counted pixels sit on one weighting, for example all on index 0, the system is
    // singular.
    if (std::fabs(determinant) < 1e-6f) return false;
    const float scale = 1.0f / determinant;
    // Cramer's rule on the 2 x 2 system [aa ab; ab bb], solved once per channel.
    first = {(ax.r * bb - bx.r * ab) * scale, (ax.g * bb - bx.g * ab) * scale,
             (ax.b * bb - bx.b * ab) * scale};
    second = {(bx.r * aa - ax.r * ab) * scale, (bx.g * aa - ax.g * ab) * scale,
              (bx.b * aa - ax.b * ab) * scale};
    return true;
}

float Channel(const Vector3& colour, int channel) {
    return channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b;
}

// Moves each code of either endpoint one step towards the value it was rounded from, where
// that lowers the error: the endpoints fit the unquantised line, and the code on the other
// side of its value often fits the decoder's rounded palette better.
void SearchNeighbours(const ColourSet& colours, bool threeColour, Candidate& best) {
    static constexpr std::array<int, 3> kTop = {31, 63, 31};
    const float start = best.error;
    Palette palette = BuildPalette(best.first, best.second, threeColour);
    // Components 0 to 2 are the channels of the first endpoint and 3 to 5 those of the second; the
    // loop stops once the error reaches zero.
    for (int component = 0; component < 6 && best.error > 0; ++component) {
        const int channel = component % 3;
        Endpoint first = best.first;
        Endpoint second = best.second;
        Endpoint& endpoint = component < 3 ? first : second;
        const float aim = Channel(component < 3 ? best.aimFirst : best.aimSecond, channel);
        std::uint8_t& code = Code(endpoint, channel);
        // Steps up when the aimed value lies above the code's expansion and down otherwise, so a
        // code that already expands to its aim still moves down.
        const int moved = code + (aim > static_cast<float>(Expanded(endpoint, channel)) ? 1 : -1);
        // A code at either end of its range cannot move further; kTop holds the largest 5-, 6- and
        // 5-bit codes.
        if (moved < 0 || moved > kTop[channel]) continue;
        code = static_cast<std::uint8_t>(moved);
        Palette trial = palette;
        // Only the changed channel is rebuilt; the other two channels stay valid.
        SetPaletteChannel(trial, channel, first, second, threeColour);
        const float error = PaletteError(colours, trial);
        if (error < best.error) {
            best.first = first;
            best.second = second;
            best.error = error;
            // Accepted moves accumulate, because each later component starts from the improved
            // endpoints.
            palette = trial;
        }
    }
    // Indices are recomputed only when a move was kept; otherwise they already match the starting
    // palette.
    if (best.error < start) MatchPalette(colours, palette, best.indices);
}

Candidate Fit(const ColourSet& colours, const std::pair<Vector3, Vector3>& ends, bool threeColour) {
    Candidate best;
    Vector3 aimFirst = ends.first;
    Vector3 aimSecond = ends.second;
    Endpoint first = Quantise(aimFirst);
    Endpoint second = Quantise(aimSecond);
    // The first pass quantises the principal ends; each later pass quantises the least-squares
    // endpoints of the previous indices, for at most kRefinementRounds more passes.
    for (int round = 0; round <= kRefinementRounds; ++round) {
        Candidate trial{first, second, {}, 0, aimFirst, aimSecond};
        trial.error = MatchPalette(colours, BuildPalette(first, second, threeColour), trial.indices);
        // A round that does not strictly improve ends the loop, and the earlier candidate stays.
        if (trial.error >= best.error) break;
        best = trial;
        if (best.error == 0 || !LeastSquares(colours, best.indices, threeColour, aimFirst, aimSecond)) break;
        first = Quantise(aimFirst);
        second = Quantise(aimSecond);
        // Unchanged codes would reproduce the same indices and error.
        if (first == best.first && second == best.second) break;
    }
    return best;
}

Candidate SingleColour(const ColourSet& colours, bool threeColour) {
    // Finds the first counted pixel; one exists because counted > 0 whenever this is called.
    int n = 0;
    while (colours.weight[n] == 0) ++n;
    const SingleColourTables& tables = GetSingleColourTables();
    const auto& table5 = threeColour ? tables.three5 : tables.four5;
    const auto& table6 = threeColour ? tables.three6 : tables.four6;
    const CodePair& r = table5[static_cast<int>(colours.r[n])];
    const CodePair& g = table6[static_cast<int>(colours.g[n])];
    const CodePair& b = table5[static_cast<int>(colours.b[n])];
    Candidate candidate{{r.first, g.first, b.first}, {r.second, g.second, b.second}, {}, 0, {}, {}};
    // Every pixel gets index 2, the interpolated entry, and the error sums the squares of the
    // three tables' per-channel errors.
    candidate.indices.fill(2);
    candidate.error = static_cast<float>(r.error * r.error + g.error * g.error + b.error * b.error);
    return candidate;
}

// Orders the endpoints as the mode asks (first word above the second for four colours, not
// above it for three) and stores the block.
void Write(Candidate candidate, bool threeColour, std::uint16_t transparent, std::uint8_t* out) {
    std::uint16_t first = PackEndpoint(candidate.first);
    std::uint16_t second = PackEndpoint(candidate.second);
    // Four-colour needs the first word above the second, and three-colour needs it not above.
    // Swapping the words swaps indices 0 and 1, and in four-colour mode also 2 and 3 (XOR 1),
    // since those thirds lean towards opposite ends.
    if (threeColour ? first > second : first < second) {
        std::swap(first, second);
        for (std::uint8_t& index : candidate.indices)
            if (!threeColour || index < 2) index ^= 1;
    }
    // Equal words would make the decoder pick the three-colour mode, where index 3 is transparent,
    // so every index becomes 0, the shared colour.
    if (!threeColour && first == second) candidate.indices.fill(0);
    for (int n = 0; n < 16; ++n)
        if (transparent >> n & 1) candidate.indices[n] = 3;
    out[0] = static_cast<std::uint8_t>(first);
    out[1] = static_cast<std::uint8_t>(first >> 8);
    out[2] = static_cast<std::uint8_t>(second);
    out[3] = static_cast<std::uint8_t>(second >> 8);
    for (int row = 0; row < 4; ++row) {
        const std::uint8_t* i = candidate.indices.data() + 4 * row;
        // Each row is one byte, with the row's first pixel in the low two bits.
        out[4 + row] = static_cast<std::uint8_t>(i[0] | i[1] << 2 | i[2] << 4 | i[3] << 6);
    }
}

}  // namespace

void EncodeColourBlock(const BlockPixels& block, bool oneBitAlpha, std::uint8_t* out) {
    const PreparedBlock prepared = Prepare(block, oneBitAlpha);
    const bool fourAllowed = prepared.transparent == 0;
    const bool threeAllowed = oneBitAlpha;
    if (prepared.counted == 0) {
        // Nothing to colour: an empty three-colour candidate gives index 3 to transparent pixels
        // and index 0 to those outside the picture.
        Write(Candidate{}, true, prepared.transparent, out);
        return;
    }
    Candidate best;
    bool bestIsThree = false;
    const bool oneColour = AllOneColour(prepared);
    // A one-colour block uses the tables, which need no ends.
    const auto ends =
        oneColour ? std::pair<Vector3, Vector3>{} : PrincipalEnds(prepared.colours, prepared.counted);
    // The neighbour search costs more than the fit, so the three-colour candidate gets it only
    // when it already beats the searched four-colour one.
    const auto tryMode = [&](bool threeColour) {
        Candidate candidate = oneColour ? SingleColour(prepared.colours, threeColour)
                                        : Fit(prepared.colours, ends, threeColour);
        if (!oneColour && candidate.error < best.error)
            SearchNeighbours(prepared.colours, threeColour, candidate);
        if (candidate.error < best.error) {
            best = candidate;
            bestIsThree = threeColour;
        }
    };
    // A transparent pixel rules out four-colour mode; best then stays infinite, so the
    // three-colour attempt always runs.
    if (fourAllowed) tryMode(false);
    if (threeAllowed && best.error > 0) tryMode(true);
    Write(best, bestIsThree, prepared.transparent, out);
}

}  // namespace texconv
