/*
 * Turns failures and plain texts into message boxes: each helper settles its text through TextOf,
 * then hands it to the engine's boxes or straight to the platform message sink. ShowFailure routes
 * a failure by the box kind it names.
 */
#include "content/failure_boxes.h"

#include "content/translate.h"
#include "engine/engine_boxes.h"
#include "platform/message_sink.h"

namespace content {
namespace {

// Translated runs the text through Translate; AsItStands only copies it into an owned string.
std::string TextOf(std::string_view text, TextForm form) {
    return form == TextForm::Translated ? Translate(text) : std::string(text);
}

}  // namespace

void ShowFailure(const engine::Failure& failure) {
    switch (failure.box) {
        // The engine's own warnings go out untranslated, while Warning failures take ShowWarning's
        // default form, which is translated.
        case engine::FailureBox::EngineWarning:
            return engine::ShowEngineWarning(failure.text, failure.detail);
        case engine::FailureBox::Warning:
            return ShowWarning(failure.text, failure.detail);
    }
}

void ShowWarning(std::string_view text, const std::string& detail, TextForm form) {
    engine::ShowEngineWarning(TextOf(text, form), detail);
}

void ShowError(std::string_view text, const std::string& detail, TextForm form) {
    engine::ShowEngineError(TextOf(text, form), detail);
}

void ShowInformation(std::string_view text, TextForm form) {
    platform::ShowMessage({platform::MessageForm::Application, TextOf(text, form), "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Information});
}

void ShowPlainWarning(std::string_view text) { engine::ShowEnginePlainWarning(text); }

bool AskQuestion(std::string_view text, const std::string& detail, TextForm form) {
    // Only Yes gives true; every other answer the sink returns gives false.
    const platform::MessageAnswer answer =
        platform::ShowMessage({platform::MessageForm::Application, TextOf(text, form) + detail, "",
                               platform::MessageButtons::YesNo, platform::MessageIcon::Question});
    return answer == platform::MessageAnswer::Yes;
}

}  // namespace content
