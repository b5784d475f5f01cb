// Writes the seed corpus of lang_json_fuzz into the folder given as argument: small text tables
// in the shape of "langeng.json" (escapes, surrogate pairs, numbers, nesting, members beyond
// the eighth) and a few texts the reader refuses.
#include "tests/fuzz/fuzz_seeds.h"

namespace {

fixtures::Bytes TextBytes(std::string_view text) { return fixtures::Bytes(text.begin(), text.end()); }

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const std::pair<const char*, std::string_view> seeds[] = {
        {"table",
         R"([{"id":1,"src":"\u6587\u4ef6","dst":"File"},{"id":2,"src":"a\"b\\c\/\n","dst":"x\ty"}])"},
        {"surrogates", R"([{"id":3,"src":"\ud83d\ude00 and \u00e9","dst":"smile"}])"},
        {"values", R"([1, -2.5e+3, true, false, null, [], {}, [[[]]], {"k": {"k": [0.1]}}])"},
        {"wide", R"([{"a":"1","b":"2","c":"3","d":"4","e":"5","f":"6","g":"7","h":"8","i":"9","j":"10"}])"},
        {"utf8", "[{\"id\":4,\"src\":\"\xe6\x96\x87\xe4\xbb\xb6\",\"dst\":\"File\"}]"},
        {"unclosed", R"([{"id":5,"src":"open)"},
        {"deep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"},
        {"bad_escape", R"(["\x41", "\u12"])"},
    };
    for (const auto& [name, text] : seeds) fuzzing::WriteSeed(*folder, name, false, TextBytes(text));
    return 0;
}
