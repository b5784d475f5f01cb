#include <windows.h>

#include <string>

#include "platform/program_folder.h"

namespace platform {

std::filesystem::path ExecutablePath() {
    // GetModuleFileNameW cuts a long path to the buffer, so grow until the result leaves room.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
