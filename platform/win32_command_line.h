#pragma once
// The one command line CreateProcessW takes, built so that the started program's C runtime
// splits it back into exactly these words (the quoting rules of CommandLineToArgvW).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/path_text.h"

namespace platform {

inline void AppendQuotedWord(std::wstring& line, const std::wstring& word) {
    if (!line.empty()) line += L' ';
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t letter : word) {
        if (letter == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are plain unless a quote follows them: then each is doubled.
        line.append(letter == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        line += letter;
        backslashes = 0;
    }
    line.append(backslashes * 2, L'\\');  // before the closing quote
    line += L'"';
}

// The program's full path, then the UTF-8 arguments.
inline std::wstring Win32CommandLine(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::wstring line;
    AppendQuotedWord(line, program.wstring());
    for (const std::string& argument : arguments) AppendQuotedWord(line, PathFromUtf8(argument).wstring());
    return line;
}

}  // namespace platform
