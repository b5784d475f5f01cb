/*
 * Converts between UTF-8 and GBK with iconv, opening and closing one converter per call.
 */
#include <iconv.h>

#include <cerrno>

#include "platform/codepage.h"

namespace platform {
namespace {

std::optional<std::string> Convert(std::string_view input, const char* to, const char* from) {
    iconv_t converter = ::iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Starts at twice the input plus 16 bytes; on E2BIG the buffer doubles and iconv resumes where
    // it stopped, since in and inLeft have advanced.
    std::string output(input.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t produced = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* out = output.data() + produced;
        std::size_t outLeft = output.size() - produced;
        const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        produced = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // Any other error, such as an invalid or incomplete sequence, fails the whole conversion.
        ok = false;
        break;
    }
    ::iconv_close(converter);
    if (!ok) return std::nullopt;
    output.resize(produced);
    return output;
}

}  // namespace

std::optional<std::string> Utf8ToCp936(std::string_view utf8) { return Convert(utf8, "GBK", "UTF-8"); }

std::optional<std::string> Cp936ToUtf8(std::string_view cp936) { return Convert(cp936, "UTF-8", "GBK"); }

}  // namespace platform
