#pragma once
// The one way from a failure to its box, and one helper per kind of box that content shows.
// Content's texts pass through Translate here; the engine's and the data blocks' fixed texts
// are shown as they stand (engine/engine_boxes.h).
#include <string>
#include <string_view>

#include "engine/failure.h"

namespace content {

// The box `failure.box` names, with the failure's text and then its detail.
void ShowFailure(const engine::Failure& failure);

// Translate(text) and then `detail` in the application's box with its warning icon.
void ShowWarning(std::string_view text, const std::string& detail = {});
// Translate(text) and then `detail` in the application's box with its error icon.
void ShowError(std::string_view text, const std::string& detail = {});

enum class QuestionText { Translated, AsItStands };
// `text` and then `detail` as a yes/no question in the application's box; true for yes.
bool AskQuestion(std::string_view text, const std::string& detail,
                 QuestionText form = QuestionText::Translated);

// Shorthands for the failures content returns.
inline engine::Failure WarningFailure(std::string_view text, std::string detail = {}) {
    return {engine::FailureBox::Warning, text, std::move(detail)};
}
inline engine::Failure EngineTextFailure(std::string_view text, std::string detail = {}) {
    return {engine::FailureBox::EngineWarning, text, std::move(detail)};
}

}  // namespace content
