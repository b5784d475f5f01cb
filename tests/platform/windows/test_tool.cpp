// A Windows program the tool runner and process table tests start:
//   test_tool exit <code>           ends with that code
//   test_tool fault                 dies of an illegal instruction
//   test_tool words <file>          writes its working folder, then each argument after <file>,
//                                   one per line in brackets, to <file> (UTF-8)
//   test_tool sleep <ms>            sleeps, then ends with 0
//   test_tool late <file> <ms>      starts "test_tool write <file> <ms>" and waits for it
//   test_tool write <file> <ms>     writes "late" to <file> after <ms>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "tests/support/child_process.h"

namespace {

std::string Utf8(const wchar_t* text) { return platform::Utf8FromPath(std::filesystem::path(text)); }

int WriteWords(const std::filesystem::path& file, const std::vector<std::string>& words) {
    std::ofstream out(file, std::ios::binary);
    out << platform::Utf8FromPath(std::filesystem::current_path()) << '\n';
    for (const std::string& word : words) out << '[' << word << "]\n";
    return out ? 0 : 1;
}

int StartLateWriter(const std::filesystem::path& file, const std::string& pause) {
    testsupport::ChildProcess writer(platform::ExecutablePath(), {"write", platform::Utf8FromPath(file), pause});
    while (!writer.Reap()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring mode = argv[1];
    if (mode == L"exit" && argc == 3) return std::stoi(argv[2]);
    if (mode == L"fault") __builtin_trap();
    if (mode == L"sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[2])));
        return 0;
    }
    if (mode == L"words" && argc >= 3) {
        std::vector<std::string> words;
        for (int i = 3; i < argc; ++i) words.push_back(Utf8(argv[i]));
        return WriteWords(argv[2], words);
    }
    if (mode == L"late" && argc == 4) return StartLateWriter(argv[2], Utf8(argv[3]));
    if (mode == L"write" && argc == 4) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[3])));
        std::ofstream(std::filesystem::path(argv[2])) << "late";
        return 0;
    }
    return 2;
}
