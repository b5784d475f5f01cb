#include "engine/engine_boxes.h"

#include "engine/alloc_or_warn.h"
#include "platform/message_sink.h"

namespace engine {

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

void ShowAllocationFailure(std::uint64_t size) {
    platform::ShowMessage({platform::MessageForm::Plain, AllocFailureText(size), "出错啦(＞﹏＜)",
                           platform::MessageButtons::Ok, platform::MessageIcon::None});
}

}  // namespace engine
