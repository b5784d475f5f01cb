/*
 * Routes every message to one installable sink, held in an atomic pointer so any thread may read
 * or swap it. When none is installed, a static sink prints the message to standard error and
 * answers as if the box's first button were pressed.
 */
#include "platform/message_sink.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

class StandardErrorSink final : public MessageSink {
public:
    MessageAnswer Show(const Message& message) override {
        // An empty caption, which Application-form messages carry, is replaced by a fixed program
        // name.
        std::fprintf(stderr, "[%s] %s\n", message.caption.empty() ? "Quarnel" : message.caption.c_str(),
                     message.text.c_str());
        return FirstButtonOf(message.buttons);
    }
};

StandardErrorSink g_standardErrorSink;
std::atomic<MessageSink*> g_sink{nullptr};

}  // namespace

MessageAnswer FirstButtonOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel: return MessageAnswer::Ok;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    }
    return MessageAnswer::Ok;
}

MessageSink& CurrentMessageSink() {
    MessageSink* sink = g_sink.load();
    return sink ? *sink : g_standardErrorSink;
}

void SetMessageSink(MessageSink* sink) { g_sink.store(sink); }

MessageAnswer ShowMessage(const Message& message) { return CurrentMessageSink().Show(message); }

}  // namespace platform
