#pragma once
// texconv's command line: -f DXT1|DXT5, the input BMP, -o and the output folder; optionally
// --cluster-fit for libsquish's slower iterative cluster fit in place of our own encoder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plugins/texconv/block_compressor.h"

namespace texconv {

struct Request {
    BlockFormat format = BlockFormat::Dxt1;
    std::filesystem::path input;
    std::filesystem::path outputFolder;
    ColourFit fit = ColourFit::PrincipalAxis;
};

// The request the arguments (without the program name) make, or nullopt with the reason.
std::optional<Request> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error);

// "<output folder>/<input title>.dds".
std::filesystem::path OutputPathFor(const Request& request);

}  // namespace texconv
