#pragma once
// Private-profile files: "[section]" lines, each followed by "key=value" lines. Every read
// goes to the file afresh, so that edits made while the program runs are seen; every write
// replaces the file at once (write beside, then rename).
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The value of `key` in `section`, or `defaultValue` when the file, the section or the key is
// missing. Section and key names compare without regard to ASCII case; the value is trimmed.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// Sets `key` in `section`, adding the section or the key when missing and creating the file when
// it does not exist. Every other line stays as it was. False when the file cannot be written.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace platform
