/*
 * Parses texconv's arguments into a Request and derives the output file path. Options may come in
 * any order, and -f and -o take the next word even if it starts with a dash. The single word
 * without a dash is the input.
 */
#include "plugins/texconv/command_line.h"

namespace texconv {

std::optional<Request> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
    Request request;
    bool haveFormat = false;
    bool haveOutput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool takesValue = word == "-f" || word == "-o";
        // Checked before the value is read, so ++i never goes past the end.
        if (takesValue && i + 1 >= arguments.size()) {
            error = word + " needs a value";
            return std::nullopt;
        }
        // A repeated -f or -o overrides the earlier one.
        if (word == "-f") {
            const std::string& name = arguments[++i];
            if (name != "DXT1" && name != "DXT5") {
                error = "unknown format " + name + " (DXT1 or DXT5)";
                return std::nullopt;
            }
            request.format = name == "DXT1" ? BlockFormat::Dxt1 : BlockFormat::Dxt5;
            haveFormat = true;
        } else if (word == "-o") {
            request.outputFolder = std::filesystem::path(arguments[++i]);
            haveOutput = true;
        } else if (word == "--cluster-fit") {
            request.fit = ColourFit::IterativeCluster;
        } else if (!word.empty() && word[0] == '-') {
            error = "unknown option " + word;
            return std::nullopt;
        } else if (request.input.empty()) {
            request.input = std::filesystem::path(word);
        } else {
            error = "more than one input file";
            return std::nullopt;
        }
    }
    // A missing format, output folder or input gives the usage line rather than a specific error.
    if (!haveFormat || !haveOutput || request.input.empty()) {
        error = "usage: texconv -f DXT1|DXT5 <input.bmp> -o <output folder> [--cluster-fit]";
        return std::nullopt;
    }
    return request;
}

std::filesystem::path OutputPathFor(const Request& request) {
    std::filesystem::path name = request.input.filename();
    // For example, input art/stone.bmp with folder out gives out/stone.dds.
    name.replace_extension(".dds");
    return request.outputFolder / name;
}

}  // namespace texconv
