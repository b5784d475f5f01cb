/*
 * Maps each failure box to a message box. Engine and translated kinds with the same icon share one
 * helper, and every path shows the detail after the text.
 */
#include "engine/engine_boxes.h"

#include "platform/message_sink.h"

namespace engine {

void ShowEngineFailure(const Failure& failure) {
    // The translated kinds reach here from content::ShowFailure with their text translated.
    switch (failure.box) {
        case FailureBox::EngineWarning:
        case FailureBox::Warning:
            return ShowEngineWarning(failure.text, failure.detail);
        case FailureBox::EngineError:
        case FailureBox::Error:
            return ShowEngineError(failure.text, failure.detail);
        case FailureBox::EnginePlainWarning:
            // The plain helper takes one string, so the detail is joined onto the text here.
            return ShowEnginePlainWarning(std::string(failure.text) + failure.detail);
        case FailureBox::AllocationFailure:
            // An allocation failure gets its own ownerless box with a fixed caption and no icon.
            platform::ShowMessage({platform::MessageForm::Plain, std::string(failure.text) + failure.detail,
                                   "出错啦(＞﹏＜)", platform::MessageButtons::Ok,
                                   platform::MessageIcon::None});
            return;
    }
}

// The warning and error boxes differ only in the icon they pass.
void ShowEngineWarning(std::string_view text, const std::string& detail) {
    platform::ShowMessage({platform::MessageForm::Application, std::string(text) + detail, "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Warning});
}

void ShowEngineError(std::string_view text, const std::string& detail) {
    platform::ShowMessage({platform::MessageForm::Application, std::string(text) + detail, "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Error});
}

void ShowEnginePlainWarning(std::string_view text) {
    platform::ShowMessage({platform::MessageForm::Plain, std::string(text), "Warning!",
                           platform::MessageButtons::Ok, platform::MessageIcon::None});
}

}  // namespace engine
