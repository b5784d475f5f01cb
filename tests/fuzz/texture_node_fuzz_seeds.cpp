// Writes the seed corpus of texture_node_fuzz into the folder given as argument: texture nodes
// of every pixel form (raw 32-bit and the three block kinds), short and long headers, the gap
// form, several sizes and both byte orders.
#include "tests/fixtures/texture_builder.h"
#include "tests/fuzz/fuzz_seeds.h"

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    struct Form {
        const char* name;
        std::uint8_t format;
        std::size_t bytesPerBlockOrPixel;
        bool blocks;
    };
    const Form forms[] = {{"raw32", 0x01, 4, false},
                          {"blocks4", 0x06, 8, true},
                          {"blocks4alt", 0x10, 8, true},
                          {"blocks8", 0x08, 16, true},
                          {"gap59", 0x59, 16, true}};
    int n = 0;
    for (const Form& form : forms) {
        for (bool bigEndian : {false, true}) {
            for (std::uint8_t log2 : {std::uint8_t{2}, std::uint8_t{3}}) {
                const std::size_t side = std::size_t{1} << log2;
                const std::size_t units = form.blocks ? (side / 4) * (side / 4) : side * side;
                fixtures::TextureNodeSpec spec;
                spec.Format(form.format).Log2Size(log2, log2).Mips(1 + log2 % 2);
                if (bigEndian) spec.BigEndian();
                if (n % 2 == 0) spec.Extension(12);
                if (form.format == 0x59) spec.gap = fixtures::Bytes(24, 0);
                spec.Data(
                    fixtures::PatternBytes(units * form.bytesPerBlockOrPixel, static_cast<std::uint32_t>(n)));
                fuzzing::WriteSeed(*folder, std::string(form.name) + "_" + std::to_string(n++), bigEndian,
                                   fixtures::BuildTextureNode(spec));
            }
        }
    }
    return 0;
}
