#pragma once
// Picture files to and from 32-bit pixels. The system reads and writes uncompressed TGA itself
// and leaves every other format to FreeImage, driven entirely in memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "content/bgra_picture.h"

namespace content {

// The picture in the file at `path`, any format FreeImage reads. nullopt (no message) when the
// file cannot be read, is no picture, or is not 24- or 32-bit once converted to TGA (palette and
// 16-bit pictures, for instance).
std::optional<BgraPicture> LoadImageFileAsBgra(const std::filesystem::path& path);

// The bytes of a picture file of the format `extension` names (without its dot): "tga" in any
// letter case gives the TGA image itself. nullopt when FreeImage cannot write that format from a
// 32-bit picture, or the size does not fit a TGA image.
std::optional<engine::ByteBuffer> EncodeBgraImage(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                  std::uint32_t height, std::string_view extension);

// The picture in `image` (any format FreeImage recognises) as a file of the format
// `targetExtension` names; nullopt when it is no picture, the target cannot be written, or the
// picture is larger than a TGA image can hold.
std::optional<engine::ByteBuffer> ConvertImageInMemory(std::span<const std::uint8_t> image,
                                                       std::string_view targetExtension);

}  // namespace content
