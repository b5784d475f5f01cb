#pragma once
// The boxes the engine's fixed texts are shown in, one helper per kind. The engine itself shows
// none: it returns a Failure, and the caller that decides shows it through these helpers (content
// and the workbench reach them through content::ShowFailure). Engine texts stand untranslated.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/failure.h"

namespace engine {

// Followed by the path of the file that could not be read.
inline constexpr std::string_view kFileReadFailedText = "文件读取失败！\n ";

// The failure's box with its text as it stands and then its detail (content::ShowFailure
// translates the text of the translated kinds first).
void ShowEngineFailure(const Failure& failure);

// `text` and then `detail` in the application's box with its warning icon.
void ShowEngineWarning(std::string_view text, const std::string& detail = {});
// `text` and then `detail` in the application's box with its error icon.
void ShowEngineError(std::string_view text, const std::string& detail = {});
// `text` in a box without owner, captioned "Warning!".
void ShowEnginePlainWarning(std::string_view text);

}  // namespace engine
