#include "content/failure_boxes.h"

#include "content/translate.h"
#include "engine/engine_boxes.h"
#include "platform/message_sink.h"

namespace content {

void ShowFailure(const engine::Failure& failure) {
    switch (failure.box) {
        case engine::FailureBox::EngineWarning:
            return engine::ShowEngineWarning(failure.text, failure.detail);
        case engine::FailureBox::Warning:
            return ShowWarning(failure.text, failure.detail);
        case engine::FailureBox::Error:
            return ShowError(failure.text, failure.detail);
    }
}

void ShowWarning(std::string_view text, const std::string& detail) {
    platform::ShowMessage({platform::MessageForm::Application, Translate(text) + detail, "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Warning});
}

void ShowError(std::string_view text, const std::string& detail) {
    platform::ShowMessage({platform::MessageForm::Application, Translate(text) + detail, "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Error});
}

bool AskQuestion(std::string_view text, const std::string& detail, QuestionText form) {
    const std::string question = form == QuestionText::Translated ? Translate(text) : std::string(text);
    const platform::MessageAnswer answer =
        platform::ShowMessage({platform::MessageForm::Application, question + detail, "",
                               platform::MessageButtons::YesNo, platform::MessageIcon::Question});
    return answer == platform::MessageAnswer::Yes;
}

}  // namespace content
