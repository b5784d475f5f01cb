#include "content/picture_files.h"

#include <algorithm>
#include <string>

#include "content/tga_image.h"
#include "platform/atomic_file.h"

namespace content {
namespace {

// No identification field, no colour map, uncompressed true colour: a TGA the system reads itself.
bool IsPlainTga(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == tga_header::kTrueColour &&
           bytes[3] == 0;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

}  // namespace

std::optional<BgraPicture> LoadImageFileAsBgra(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    if (IsPlainTga(*bytes)) return TgaToBgra(*bytes);
    const std::optional<engine::ByteBuffer> tga = ConvertImageInMemory(*bytes, "tga");
    if (!tga) return std::nullopt;
    return TgaToBgra(*tga);
}

std::optional<engine::ByteBuffer> EncodeBgraImage(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                  std::uint32_t height, std::string_view extension) {
    std::optional<engine::ByteBuffer> tga = BuildTgaImage(pixels, width, height);
    if (!tga || LowerCase(extension) == "tga") return tga;
    return ConvertImageInMemory(*tga, extension);
}

}  // namespace content
