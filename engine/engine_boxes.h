#pragma once
// The boxes the engine's fixed texts are shown in, one helper per kind. Engine texts stand
// untranslated; content shows them through these helpers too.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Followed by the path of the file that could not be read.
inline constexpr std::string_view kFileReadFailedText = "文件读取失败！\n ";

// `text` and then `detail` in the application's box with its warning icon.
void ShowEngineWarning(std::string_view text, const std::string& detail = {});
// `text` and then `detail` in the application's box with its error icon.
void ShowEngineError(std::string_view text, const std::string& detail = {});
// `text` in a box without owner, captioned "Warning!".
void ShowEnginePlainWarning(std::string_view text);
// The allocation-failure box for a request of `size` bytes.
void ShowAllocationFailure(std::uint64_t size);

}  // namespace engine
