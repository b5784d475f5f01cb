#pragma once
// The crossing between the program's UTF-8 texts and the toolkit's strings.
#include <wx/string.h>

#include <string>
#include <string_view>

namespace workbench {

inline wxString ToWx(std::string_view utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

inline std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

}  // namespace workbench
