/*
 * Converts between UTF-8 and code page 936 by widening to UTF-16 with MultiByteToWideChar, then
 * narrowing with WideCharToMultiByte; a failure in either step fails the call.
 */
#include <windows.h>

#include <climits>

#include "platform/codepage.h"

namespace platform {
namespace {

constexpr UINT kChineseCodePage = 936;

// The text in UTF-16; nullopt when a byte sequence is not valid in `codePage`.
std::optional<std::wstring> Widen(std::string_view text, UINT codePage) {
    // Empty text returns at once, since the API answers 0 for it, which would read as a failure.
    if (text.empty()) return std::wstring();
    // The API takes lengths as int.
    if (text.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(text.size());
    // The first call only measures; MB_ERR_INVALID_CHARS makes an invalid sequence fail instead of
    // being replaced.
    const int needed = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), needed) != needed)
        return std::nullopt;
    return wide;
}

// The text in `codePage`; nullopt when a character has no place there (never a stand-in "?").
std::optional<std::string> Narrow(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) return std::string();
    if (wide.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(wide.size());
    const bool utf8 = codePage == CP_UTF8;
    // UTF-8 output fails on unpaired surrogates and must get a null default-use pointer. For 936,
    // best-fit mapping is off and usedDefault reports any character that fell to the default,
    // which fails the call.
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const defaultUse = utf8 ? nullptr : &usedDefault;
    const int needed = ::WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, defaultUse);
    if (needed <= 0 || usedDefault) return std::nullopt;
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    if (::WideCharToMultiByte(codePage, flags, wide.data(), length, narrow.data(), needed, nullptr, defaultUse) !=
            needed ||
        usedDefault)
        return std::nullopt;
    return narrow;
}

std::optional<std::string> Convert(std::string_view text, UINT from, UINT to) {
    const std::optional<std::wstring> wide = Widen(text, from);
    if (!wide) return std::nullopt;
    return Narrow(*wide, to);
}

}  // namespace

std::optional<std::string> Utf8ToCp936(std::string_view utf8) { return Convert(utf8, CP_UTF8, kChineseCodePage); }

std::optional<std::string> Cp936ToUtf8(std::string_view cp936) { return Convert(cp936, kChineseCodePage, CP_UTF8); }

}  // namespace platform
