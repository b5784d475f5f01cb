#pragma once
// Picture formats that image libraries read but this program refuses to decode from outside
// files, known by their signatures so that the refusal can name the format.
#include <cstdint>
#include <span>
#include <string_view>

namespace content {

// The name of the file's picture format ("PSD", "PBM"...), or "" when it has no known signature.
std::string_view NameOfRefusedPictureFormat(std::span<const std::uint8_t> file);

}  // namespace content
