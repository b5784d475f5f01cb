/*
 * Gets a message box answered on the UI thread, or written to standard error once the invoker has
 * shut down.
 */
#include "platform/ui_thread_message_box.h"

#include <cstdio>

#include "platform/ui_invoker.h"

namespace platform {

MessageAnswer AnswerOnUiThread(const Message& message,
                               const std::function<MessageAnswer(const Message&)>& show) {
    MessageAnswer answer = FirstButtonOf(message.buttons);
    // Capturing by reference is sound because InvokeSync returns only after the call has run or
    // been refused.
    if (InvokeOnUiThread([&] { answer = show(message); }) == InvokeOutcome::Ran) return answer;
    std::fprintf(stderr, "[%s] %s\n", message.caption.empty() ? "Quarnel" : message.caption.c_str(),
                 message.text.c_str());
    return FirstButtonOf(message.buttons);
}

}  // namespace platform
