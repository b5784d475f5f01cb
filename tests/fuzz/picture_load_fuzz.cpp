// Picture files of any bytes through the whole import path (LoadPictureFile: PNG, JPEG, TIFF
// and WebP through their libraries, BMP, TGA and GIF through our readers, the rest refused): the
// readers must stay inside their buffers, allocate nothing a crafted size asks for, and give
// either a picture of exactly W x H x 4 bytes within the limits or none.
// The first input byte is the byte-order byte every target takes; pictures ignore it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>

#include "content/pictures/picture_files.h"
#include "content/pictures/picture_limits.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const std::filesystem::path& PictureFile() {
    static const std::filesystem::path path = [] {
        std::random_device seed;
        auto folder =
            std::filesystem::temp_directory_path() / ("quarnel-fuzz-picture-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        return folder / "picture";
    }();
    return path;
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    WriteFile(PictureFile(), *input);
    const std::optional<content::BgraPicture> picture = content::LoadPictureFile(PictureFile()).picture;
    if (!picture) return 0;
    if (!picture_readers::SidesWithinLimits(picture->width, picture->height)) __builtin_trap();
    if (picture->pixels.size() != content::BgraByteCount(picture->width, picture->height)) __builtin_trap();
    return 0;
}
