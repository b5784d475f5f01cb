#include <unistd.h>

#include <string>

#include "platform/program_folder.h"

namespace platform {

std::filesystem::path ExecutablePath() {
    // readlink does not say whether it truncated, so grow until the result leaves room.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
