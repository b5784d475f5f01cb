/*
 * Lists the printf conversion specifications of a format string, so that a translation can be
 * accepted only when its list matches its source's in order and spelling.
 */
#include "workbench/core/format_specifications.h"

namespace workbench {

std::vector<std::string> ConversionSpecifications(std::string_view text) {
    static constexpr std::string_view kConversions = "diouxXeEfFgGaAcspn";
    static constexpr std::string_view kModifiers = "-+ #0'123456789.*hlLqjzt";
    std::vector<std::string> specifications;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // A doubled percent sign is a literal percent; both characters are skipped.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t k = i + 1;
        while (k < text.size() && kModifiers.find(text[k]) != std::string_view::npos) ++k;
        // A malformed specification still counts, as far as it goes.
        const bool converts = k < text.size() && kConversions.find(text[k]) != std::string_view::npos;
        const std::size_t stop = converts ? k + 1 : k;
        specifications.emplace_back(text.substr(i, stop - i));
        // Resumes after the specification: in "%5.2fx" stop is 5, i becomes 4, and the loop's
        // increment moves on to 'x'.
        i = stop - 1;
    }
    return specifications;
}

bool SameConversionSpecifications(std::string_view source, std::string_view translation) {
    // An exact text comparison, so "%d" against "%i", or "%5d" against "%d", counts as a mismatch.
    return ConversionSpecifications(source) == ConversionSpecifications(translation);
}

}  // namespace workbench
