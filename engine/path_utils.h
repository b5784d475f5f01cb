#pragma once
// Path texts (UTF-8) split at the platform's separator; none of these looks at drive letters.
#include <string>
#include <string_view>

namespace engine {

std::string GetExeFolderWithSlash();  // the program folder, ending with the separator
std::string GetExeFolder();           // the same folder without it

std::string PathGetFileName(std::string_view path);   // after the last separator
std::string PathGetFolder(std::string_view path);     // up to and including the last separator
std::string PathGetExtension(std::string_view path);  // after the last "." of the file name
std::string PathGetTitle(std::string_view path);      // before the last "." of the file name
// Removes trailing separators; the first character always stays.
std::string TrimTrailingBackslashes(std::string path);

}  // namespace engine
