#include "content/frame_messages.h"

#include "content/picture_files.h"
#include "content/translate.h"
#include "platform/message_sink.h"

namespace content {

void ShowFrameMessage(std::string_view text, const std::string& detail) {
    platform::ShowMessage({platform::MessageForm::Application, Translate(text) + detail, "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Warning});
}

void ShowPictureLoadFailure(const PictureLoad& load) {
    if (load.refusedFormat.empty())
        ShowFrameMessage(kFileUnreadableText);
    else
        ShowFrameMessage(kRefusedPictureFormatText, load.refusedFormat);
}

bool AskFrameQuestion(std::string_view text, const std::string& detail) {
    const platform::MessageAnswer answer =
        platform::ShowMessage({platform::MessageForm::Application, Translate(text) + detail, "",
                               platform::MessageButtons::YesNo, platform::MessageIcon::Question});
    return answer == platform::MessageAnswer::Yes;
}

}  // namespace content
