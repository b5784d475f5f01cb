#pragma once
// Win32 handles owned by an object (closed by its destructor), for the *_windows.cpp files.
#include <windows.h>

namespace platform {

class Win32Handle {
  public:
    Win32Handle() = default;
    // Takes `handle`; both null and INVALID_HANDLE_VALUE mean none.
    explicit Win32Handle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Win32Handle(Win32Handle&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Win32Handle& operator=(Win32Handle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = other.m_handle;
            other.m_handle = nullptr;
        }
        return *this;
    }
    Win32Handle(const Win32Handle&) = delete;
    Win32Handle& operator=(const Win32Handle&) = delete;
    ~Win32Handle() { Reset(); }

    HANDLE Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

  private:
    void Reset() {
        if (m_handle != nullptr) ::CloseHandle(m_handle);
        m_handle = nullptr;
    }

    HANDLE m_handle = nullptr;
};

}  // namespace platform
