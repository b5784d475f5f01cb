#include "platform/file.h"

// The handle's ownership; each platform's file_*.cpp opens, uses and closes it.
namespace platform {

File::File(File&& other) noexcept : m_handle(other.m_handle) { other.m_handle = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        m_handle = other.m_handle;
        other.m_handle = -1;
    }
    return *this;
}

File::~File() { Close(); }

}  // namespace platform
