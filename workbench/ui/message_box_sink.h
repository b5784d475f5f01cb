#pragma once
// Shows the program's message boxes on the UI thread; a box asked for on another thread waits
// there until the UI thread has shown it (through the installed invoker).
#include "platform/message_sink.h"

namespace workbench {

class MessageBoxSink final : public platform::MessageSink {
  public:
    platform::MessageAnswer Show(const platform::Message& message) override;
};

}  // namespace workbench
