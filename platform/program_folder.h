#pragma once
#include <filesystem>

namespace platform {

// Full path of the running executable.
std::filesystem::path ExecutablePath();

// The program folder: the executable's folder unless a test has pointed it elsewhere.
std::filesystem::path ProgramFolder();

// Points the program folder at `folder` (tests); an empty path restores the executable's folder.
void SetProgramFolder(std::filesystem::path folder);

}  // namespace platform
