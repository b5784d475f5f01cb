#pragma once
// The line end that a settings file written afresh gets on this platform.
#include <string>

namespace testsupport {

#ifdef _WIN32
inline const std::string kNewLine = "\r\n";
#else
inline const std::string kNewLine = "\n";
#endif

}  // namespace testsupport
