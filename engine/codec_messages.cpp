/*
 * Shows a codec text at once: ShowCodecWarning in the application's box with its warning icon, and
 * ShowCodecPlainWarning in an ownerless box captioned "Warning!" without an icon.
 */
#include "engine/codec_messages.h"

#include "platform/message_sink.h"

namespace engine {

void ShowCodecWarning(const std::string& text) {
    platform::ShowMessage({platform::MessageForm::Application, text, "", platform::MessageButtons::Ok,
                           platform::MessageIcon::Warning});
}

void ShowCodecPlainWarning(const std::string& text) {
    platform::ShowMessage({platform::MessageForm::Plain, text, "Warning!", platform::MessageButtons::Ok,
                           platform::MessageIcon::None});
}

}  // namespace engine
