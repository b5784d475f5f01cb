// Settings files of any bytes (after the first input byte): reading a key must never fail, and
// after one key is written it must read back as written while every other key reads as before.
#include <cstdint>
#include <span>
#include <string>

#include "platform/ini_file.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

struct Name {
    const char* section;
    const char* key;
};

constexpr Name kWritten{"Quarnel", "GamePath"};
constexpr Name kOthers[] = {
    {"Quarnel", "Language"}, {"Paths", "GamePath"}, {"paths", "last"}, {"", "GamePath"}};
constexpr const char* kMissing = "\x01missing";
constexpr const char* kValue = "D:/Games/GRENVALD 2";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::span<const std::uint8_t>> input = fuzzing::TakeFuzzInput(data, size);
    if (!input) return 0;
    const std::filesystem::path path = fuzzing::ScratchFolder() / "Quarnel.ini";
    fuzzing::WriteWholeFile(path, *input);

    std::string before[std::size(kOthers)];
    for (std::size_t i = 0; i < std::size(kOthers); ++i)
        before[i] = platform::ReadProfileString(path, kOthers[i].section, kOthers[i].key, kMissing);
    if (!platform::WriteProfileString(path, kWritten.section, kWritten.key, kValue)) __builtin_trap();
    if (platform::ReadProfileString(path, "quarnel", "GAMEPATH", kMissing) != kValue) __builtin_trap();
    for (std::size_t i = 0; i < std::size(kOthers); ++i)
        if (platform::ReadProfileString(path, kOthers[i].section, kOthers[i].key, kMissing) != before[i])
            __builtin_trap();
    return 0;
}
