/*
 * Encodes the alpha half of a DXT5 block. EncodeAlphaBlock reads the alpha of pixels inside the
 * picture and writes a one-value block directly. Otherwise it refines an eight-value fit from the
 * full range and, when that fit is not exact, a six-value fit from the range without 0 and 255,
 * then keeps the lower error. Refine alternates Match, which picks each pixel's nearest decoder
 * value, with a least-squares solve for new endpoints.
 */
#include "plugins/texconv/alpha_block_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace texconv {
namespace {

constexpr int kRefinementRounds = 3;

struct AlphaFit {
    int first = 0;
    int second = 0;
    std::array<std::uint8_t, 16> indices{};
    int error = std::numeric_limits<int>::max();
};

// The decoder's eight values for the endpoints; `first` > `second` selects eight interpolated
// values, otherwise six and then 0 and 255.
std::array<int, 8> AlphaValues(int first, int second) {
    std::array<int, 8> values{first, second};
    if (first > second) {
        // The +3 rounds the division by 7 to nearest: endpoints 255 and 0 give (6*255+3)/7 = 219
        // at k = 2.
        for (int k = 2; k < 8; ++k) values[k] = ((8 - k) * first + (k - 1) * second + 3) / 7;
    } else {
        for (int k = 2; k < 6; ++k) values[k] = ((6 - k) * first + (k - 1) * second + 2) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    return values;
}

AlphaFit Match(const std::array<int, 16>& alpha, std::uint16_t present, int first, int second) {
    const std::array<int, 8> values = AlphaValues(first, second);
    AlphaFit fit{first, second, {}, 0};
    for (int n = 0; n < 16; ++n) {
        int best = std::numeric_limits<int>::max();
        for (int k = 0; k < 8; ++k) {
            const int distance = (alpha[n] - values[k]) * (alpha[n] - values[k]);
            if (distance < best) {
                best = distance;
                fit.indices[n] = static_cast<std::uint8_t>(k);
            }
        }
        // Every pixel gets an index, but only present ones add to the error; the strict comparison
        // above keeps the lower index on a tie.
        if (present >> n & 1) fit.error += best;
    }
    return fit;
}

// Endpoint weights of each index: the share of the first endpoint, or -1 for a fixed value.
float FirstShare(int index, bool eightValues) {
    if (index < 2) return index == 0 ? 1.0f : 0.0f;
    if (eightValues) return static_cast<float>(8 - index) / 7.0f;
    return index < 6 ? static_cast<float>(6 - index) / 5.0f : -1.0f;
}

// Fits from the given range, then refines by least squares while that lowers the error.
AlphaFit Refine(const std::array<int, 16>& alpha, std::uint16_t present, int first, int second) {
    const bool eightValues = first > second;
    AlphaFit best = Match(alpha, present, first, second);
    for (int round = 0; round < kRefinementRounds && best.error > 0; ++round) {
        float aa = 0, ab = 0, bb = 0, ax = 0, bx = 0;
        for (int n = 0; n < 16; ++n) {
            const float share = FirstShare(best.indices[n], eightValues);
            // Absent pixels and those on the fixed 0 or 255 entries play no part in the solve.
            if (!(present >> n & 1) || share < 0) continue;
            const float other = 1.0f - share;
            aa += share * share, ab += share * other, bb += other * other;
            ax += share * static_cast<float>(alpha[n]), bx += other * static_cast<float>(alpha[n]);
        }
        const float determinant = aa * bb - ab * ab;
        // A near-zero determinant means every pixel weighs the endpoints alike, for example all on
        // index 0, so the two cannot be told apart.
        if (std::fabs(determinant) < 1e-6f) break;
        const int nextFirst =
            std::clamp(static_cast<int>(std::lround((ax * bb - bx * ab) / determinant)), 0, 255);
        const int nextSecond =
            std::clamp(static_cast<int>(std::lround((bx * aa - ax * ab) / determinant)), 0, 255);
        // Flipping the order would switch the decoder to the other mode, and an unchanged pair
        // would only repeat the last Match.
        if ((nextFirst > nextSecond) != eightValues || (nextFirst == best.first && nextSecond == best.second))
            break;
        const AlphaFit trial = Match(alpha, present, nextFirst, nextSecond);
        if (trial.error >= best.error) break;
        best = trial;
    }
    return best;
}

}  // namespace

void EncodeAlphaBlock(const BlockPixels& block, std::uint8_t* out) {
    std::array<int, 16> alpha{};
    int low = 255, high = 0;            // over every counted pixel
    int innerLow = 255, innerHigh = 0;  // over those that are neither 0 nor 255
    for (int n = 0; n < 16; ++n) {
        if (!(block.present >> n & 1)) continue;
        alpha[n] = block.rgba[4 * n + 3];
        low = std::min(low, alpha[n]);
        high = std::max(high, alpha[n]);
        if (alpha[n] != 0 && alpha[n] != 255) {
            innerLow = std::min(innerLow, alpha[n]);
            innerHigh = std::max(innerHigh, alpha[n]);
        }
    }
    // With no present pixel, low stays 255 and high stays 0, which gives 255. Equal endpoints
    // select the six-value mode, whose index 0 decodes to the first endpoint, so all-zero index
    // bits reproduce the value.
    if (low >= high) {  // one value (or no pixel that counts): both endpoints hold it exactly
        std::fill(out, out + 8, std::uint8_t{0});
        out[0] = out[1] = static_cast<std::uint8_t>(low > high ? 255 : high);
        return;
    }
    // Here high > low, so passing high first selects the eight-value mode.
    AlphaFit best = Refine(alpha, block.present, high, low);
    if (best.error > 0) {
        // The six-value mode needs first <= second and covers 0 and 255 with fixed entries; when
        // every pixel is 0 or 255, the pair 0, 0 matches them exactly through indices 0 and 7.
        const AlphaFit six = innerLow <= innerHigh ? Refine(alpha, block.present, innerLow, innerHigh)
                                                   : Match(alpha, block.present, 0, 0);
        if (six.error < best.error) best = six;
    }
    out[0] = static_cast<std::uint8_t>(best.first);
    out[1] = static_cast<std::uint8_t>(best.second);
    std::uint64_t indices = 0;
    // Pixel n takes bits 3n to 3n+2; for example, pixel 2 fills bits 6 to 8.
    for (int n = 0; n < 16; ++n) indices |= std::uint64_t{best.indices[n]} << (3 * n);
    for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<std::uint8_t>(indices >> (8 * i));
}

}  // namespace texconv
