#pragma once
// One run of texconv: the BMP in, the DDS with its whole mip chain out.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plugins/texconv/command_line.h"
#include "plugins/texconv/rgba_image.h"

namespace texconv {

// The DDS file of `image` and every level below it.
std::vector<std::uint8_t> EncodeDds(RgbaImage image, BlockFormat format,
                                    ColourFit fit = ColourFit::PrincipalAxis);

// Reads the request's BMP and writes "<title>.dds" into its output folder. The file appears
// complete or not at all (it is written beside and renamed). False with the reason in `error`.
bool RunConversion(const Request& request, std::string& error);

}  // namespace texconv
