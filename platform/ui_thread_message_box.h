#pragma once
// A box asked for on any thread is answered on the UI thread.
#include <functional>

#include "platform/message_sink.h"

namespace platform {

// Runs `show` on the UI thread through the installed invoker and returns its answer; the asking
// thread waits. When the invoker is shut down (the program is closing) nobody can press a
// button: the box goes to standard error and gets its first button's answer.
MessageAnswer AnswerOnUiThread(const Message& message,
                               const std::function<MessageAnswer(const Message&)>& show);

}  // namespace platform
