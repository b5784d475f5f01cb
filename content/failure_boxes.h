#pragma once
// The one way from a failure to its box, and one helper per kind of box that content and the
// workbench show. The engine's fixed texts go through engine/engine_boxes.h.
#include <string>
#include <string_view>

#include "engine/failure.h"

namespace content {

// Whether a helper passes its text through Translate, or shows it as it stands: a text its
// caller has translated or composed already, or a fixed text that is never translated.
enum class TextForm { Translated, AsItStands };

// The box `failure.box` names, with the failure's text and then its detail.
void ShowFailure(const engine::Failure& failure);

// The text and then `detail` in the application's box with a warning, error or information icon.
void ShowWarning(std::string_view text, const std::string& detail = {}, TextForm form = TextForm::Translated);
void ShowError(std::string_view text, const std::string& detail = {}, TextForm form = TextForm::Translated);
void ShowInformation(std::string_view text, TextForm form = TextForm::Translated);
// `text` as it stands in a box without owner, captioned "Warning!".
void ShowPlainWarning(std::string_view text);

// The text and then `detail` as a yes/no question in the application's box; true for yes.
bool AskQuestion(std::string_view text, const std::string& detail, TextForm form = TextForm::Translated);

// Shorthand for the translated warnings content returns.
inline engine::Failure WarningFailure(std::string_view text, std::string detail = {}) {
    return {engine::FailureBox::Warning, text, std::move(detail)};
}

}  // namespace content
