// Pictures to files: one writer per format, chosen by the file name's extension.
#include <algorithm>
#include <array>
#include <string>

#include "content/pictures/bmp_writer.h"
#include "content/pictures/jpeg_writer.h"
#include "content/pictures/picture_files.h"
#include "content/pictures/png_writer.h"
#include "content/pictures/tga_image.h"
#include "content/pictures/tiff_writer.h"
#include "content/pictures/webp_writer.h"

namespace content {
namespace {

using Writer = engine::ReportedBytes (*)(std::span<const std::uint8_t>, std::uint32_t, std::uint32_t);

// One extension that selects a writer; several entries share the same writer.
struct WrittenFormat {
    std::string_view extension;  // lower case, without its dot
    Writer write;
};

// Searched in order for an exact lower-case match; an extension missing here is refused.
constexpr std::array kWrittenFormats = {
    WrittenFormat{"png", EncodePng},     WrittenFormat{"bmp", BuildBmpImage},
    WrittenFormat{"jpg", EncodeJpeg},    WrittenFormat{"jpeg", EncodeJpeg},
    WrittenFormat{"jpe", EncodeJpeg},    WrittenFormat{"jif", EncodeJpeg},
    WrittenFormat{"tif", EncodeTiff},    WrittenFormat{"tiff", EncodeTiff},
    WrittenFormat{"webp", EncodeWebp},   WrittenFormat{"tga", BuildTgaImage},
    WrittenFormat{"targa", BuildTgaImage},
};

// Only ASCII letters change case; other bytes, including those above 0x7F, pass through unchanged.
// The unsigned char parameter keeps those bytes from turning negative.
std::string CaseFolded(std::string_view text, bool upper) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [upper](unsigned char c) {
        if (upper) return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return folded;
}

}  // namespace

EncodedPicture EncodeBgraImage(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                               std::string_view extension) {
    // Lowering first lets "JPG" and "Jpg" both match "jpg".
    const std::string lower = CaseFolded(extension, false);
    const auto format = std::find_if(kWrittenFormats.begin(), kWrittenFormats.end(),
                                     [&](const WrittenFormat& written) { return written.extension == lower; });
    // The refusal names the extension as given, in upper case: "gif" gives "GIF".
    if (format == kWrittenFormats.end()) return {std::nullopt, CaseFolded(extension, true), {}};
    // The writer itself checks the size against the pixels and against the format's limits.
    engine::ReportedBytes written = format->write(pixels, width, height);
    return {std::move(written.result), {}, std::move(written.failures)};
}

EncodedPicture ConvertImageInMemory(std::span<const std::uint8_t> image, std::string_view targetExtension) {
    const PictureLoad decoded = DecodePictureFile(image);
    // Memory ran out while decoding, and that failure is the only one passed on.
    if (decoded.failure) return {std::nullopt, {}, {*decoded.failure}};
    // Undecodable or refused input gives an empty result: no bytes, no refused extension, no
    // failures.
    if (!decoded.picture) return {};
    return EncodeBgraImage(decoded.picture->pixels, decoded.picture->width, decoded.picture->height,
                           targetExtension);
}

}  // namespace content
