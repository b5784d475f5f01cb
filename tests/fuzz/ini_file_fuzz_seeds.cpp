// Writes the seed corpus of ini_file_fuzz into the folder given as argument: settings files with
// several sections, repeated sections, spaces around names and values, CRLF lines, a byte-order
// mark, a code page 936 value, and lines of both encodings.
#include "tests/fuzz/fuzz_seeds.h"

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const std::pair<const char*, std::string_view> seeds[] = {
        {"plain", "[Quarnel]\nGamePath=/old\nLanguage=1\n[Paths]\nLast=/x\n"},
        {"crlf", "[Paths]\r\nGamePath = C:\\a b \r\n\r\n[ quarnel ]\r\n  language=2\r\n"},
        {"repeated", "[Quarnel]\nLanguage=0\n[Other]\nk=v\n[Quarnel]\nGamePath=/later\n"},
        {"bom", "\xEF\xBB\xBF[Quarnel]\nGamePath=\xE6\x96\x87\n"},
        {"cp936", "[Paths]\nLast=\xCE\xC4\xBC\xFE\n"},
        {"no_section", "GamePath=/outside\n=\n[\n]\n[]\n"},
        // Neither UTF-8 nor code page 936 as a whole, but code page 936 once GamePath is written.
        {"mixed_encodings", "[Quarnel]\nGamePatrnel]\nGamePath=\xE6\x96\x87=0\n[Paths]\nLast=\xAF" "x\n"},
    };
    for (const auto& [name, text] : seeds)
        fuzzing::WriteSeed(*folder, name, false, fixtures::Bytes(text.begin(), text.end()));
    return 0;
}
