// texconv -f DXT1|DXT5 <input.bmp> -o <output folder> [--cluster-fit]: writes "<title>.dds" there.
#include <cstdio>
#include <string>
#include <vector>

#include "plugins/texconv/conversion.h"

// Exit code 2 means the arguments were refused, 1 means the conversion failed and 0 means success.
// Both failures print their reason after "texconv: " on stderr.
int main(int argc, char** argv) {
    // argv[0] is skipped, as ParseCommandLine expects the arguments without the program name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const std::optional<texconv::Request> request = texconv::ParseCommandLine(arguments, error);
    if (!request) {
        std::fprintf(stderr, "texconv: %s\n", error.c_str());
        return 2;
    }
    if (!texconv::RunConversion(*request, error)) {
        std::fprintf(stderr, "texconv: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
