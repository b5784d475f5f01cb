#pragma once
// A message sink for tests: records every box and answers from a script (then the first button).
#include <deque>
#include <vector>

#include "platform/message_sink.h"

namespace testsupport {

class RecordingMessageSink final : public platform::MessageSink {
public:
    RecordingMessageSink() { platform::SetMessageSink(this); }
    ~RecordingMessageSink() override { platform::SetMessageSink(nullptr); }
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

    platform::MessageAnswer Show(const platform::Message& message) override {
        shown.push_back(message);
        if (script.empty()) return platform::FirstButtonOf(message.buttons);
        const platform::MessageAnswer answer = script.front();
        script.pop_front();
        return answer;
    }

    void Answer(platform::MessageAnswer answer) { script.push_back(answer); }

    std::vector<platform::Message> shown;
    std::deque<platform::MessageAnswer> script;
};

}  // namespace testsupport
