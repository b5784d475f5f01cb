/*
 * Finds, for each of a block's 16 pixels, the palette entry nearest in squared RGB distance, and
 * sums those distances weighted by pixel. The portable loops always exist. Where SSE2 is
 * available, MatchPalette and PaletteError work on four pixels per vector; otherwise they forward
 * to the portable ones. PaletteError keeps only the lane-wise minimum and skips the index
 * bookkeeping.
 */
#include "plugins/texconv/palette_match.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define TEXCONV_HAVE_SSE2 1
#include <emmintrin.h>
#endif

namespace texconv {

float MatchPalettePortable(const ColourSet& colours, const Palette& palette,
                           std::array<std::uint8_t, 16>& indices) {
    float error = 0;
    for (int n = 0; n < 16; ++n) {
        float best = 0;
        std::uint8_t bestIndex = 0;
        for (int k = 0; k < 4; ++k) {
            const float dr = colours.r[n] - palette.r[k];
            const float dg = colours.g[n] - palette.g[k];
            const float db = colours.b[n] - palette.b[k];
            const float distance = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lower entry on a tie. Entry 0 seeds `best`, so it
            // needs no sentinel value.
            if (k == 0 || distance < best) {
                best = distance;
                bestIndex = static_cast<std::uint8_t>(k);
            }
        }
        indices[n] = bestIndex;
        // Pixels of weight 0 still receive an index but add nothing to the error.
        error += best * colours.weight[n];
    }
    return error;
}

float PaletteErrorPortable(const ColourSet& colours, const Palette& palette) {
    // The indices are filled and thrown away, so only the returned error matters.
    std::array<std::uint8_t, 16> ignored;
    return MatchPalettePortable(colours, palette, ignored);
}

#ifdef TEXCONV_HAVE_SSE2
namespace {

// Squared distances of four pixels, one per lane, to palette entry k.
__m128 Distance(__m128 r, __m128 g, __m128 b, const Palette& palette, int k) {
    const __m128 dr = _mm_sub_ps(r, _mm_set1_ps(palette.r[k]));
    const __m128 dg = _mm_sub_ps(g, _mm_set1_ps(palette.g[k]));
    const __m128 db = _mm_sub_ps(b, _mm_set1_ps(palette.b[k]));
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(dr, dr), _mm_mul_ps(dg, dg)), _mm_mul_ps(db, db));
}

float SumLanes(__m128 sums) {
    alignas(16) std::array<float, 4> lanes;
    _mm_store_ps(lanes.data(), sums);
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

// The nearest entries of pixels n to n + 3, as four 32-bit lanes; their error is added up.
__m128i MatchGroup(const ColourSet& colours, const Palette& palette, int n, __m128& error) {
    // Aligned loads: `n` must be a multiple of 4, and the 16-byte alignment of ColourSet's arrays
    // keeps each address aligned.
    const __m128 r = _mm_load_ps(colours.r.data() + n);
    const __m128 g = _mm_load_ps(colours.g.data() + n);
    const __m128 b = _mm_load_ps(colours.b.data() + n);
    __m128 best = Distance(r, g, b, palette, 0);
    __m128i bestIndex = _mm_setzero_si128();
    for (int k = 1; k < 4; ++k) {
        const __m128 distance = Distance(r, g, b, palette, k);
        // The strict less-than leaves ties with the earlier entry, as the portable loop does.
        const __m128 closer = _mm_cmplt_ps(distance, best);
        // Blend by mask: lanes where `closer` is all ones take the new distance, and the others
        // keep `best`.
        best = _mm_or_ps(_mm_and_ps(closer, distance), _mm_andnot_ps(closer, best));
        const __m128i closerBits = _mm_castps_si128(closer);
        // The same mask writes k into the index lanes that moved.
        bestIndex = _mm_or_si128(_mm_and_si128(closerBits, _mm_set1_epi32(k)),
                                 _mm_andnot_si128(closerBits, bestIndex));
    }
    error = _mm_add_ps(error, _mm_mul_ps(best, _mm_load_ps(colours.weight.data() + n)));
    return bestIndex;
}

}  // namespace

float PaletteError(const ColourSet& colours, const Palette& palette) {
    __m128 error = _mm_setzero_ps();
    for (int n = 0; n < 16; n += 4) {
        const __m128 r = _mm_load_ps(colours.r.data() + n);
        const __m128 g = _mm_load_ps(colours.g.data() + n);
        const __m128 b = _mm_load_ps(colours.b.data() + n);
        // The minimum over the four entries equals the distance the matching pass would pick,
        // without tracking which entry it was.
        const __m128 best =
            _mm_min_ps(_mm_min_ps(Distance(r, g, b, palette, 0), Distance(r, g, b, palette, 1)),
                       _mm_min_ps(Distance(r, g, b, palette, 2), Distance(r, g, b, palette, 3)));
        error = _mm_add_ps(error, _mm_mul_ps(best, _mm_load_ps(colours.weight.data() + n)));
    }
    return SumLanes(error);
}

float MatchPalette(const ColourSet& colours, const Palette& palette, std::array<std::uint8_t, 16>& indices) {
    __m128 error = _mm_setzero_ps();
    const __m128i first = MatchGroup(colours, palette, 0, error);
    const __m128i second = MatchGroup(colours, palette, 4, error);
    const __m128i third = MatchGroup(colours, palette, 8, error);
    const __m128i fourth = MatchGroup(colours, palette, 12, error);
    // Signed packing to 16 bits, then unsigned packing to 8 bits, keeps lane order. The values 0
    // to 3 pass unchanged, so the 16 bytes come out in pixel order 0 to 15.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(first, second), _mm_packs_epi32(third, fourth));
    // The store is unaligned, since `indices` is a plain byte array with no alignment of its own.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(indices.data()), bytes);
    return SumLanes(error);
}

#else

float MatchPalette(const ColourSet& colours, const Palette& palette, std::array<std::uint8_t, 16>& indices) {
    return MatchPalettePortable(colours, palette, indices);
}

float PaletteError(const ColourSet& colours, const Palette& palette) {
    return PaletteErrorPortable(colours, palette);
}

#endif

}  // namespace texconv
