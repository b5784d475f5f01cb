#pragma once
// Every message box of the program goes through one sink. The workbench shows it on the UI
// thread; tests record it and answer from a script.
#include <string>

namespace platform {

enum class MessageForm {
    Application,  // the application's own box: caption is the application title
    Owned,        // a box owned by a window, with an explicit caption
    Plain,        // a box without owner, with an explicit caption
};

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    MessageForm form = MessageForm::Application;
    std::string text;
    std::string caption;  // empty for MessageForm::Application
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer Show(const Message& message) = 0;
};

// The sink in use; without one installed, messages go to standard error and get the
// first button's answer.
MessageSink& CurrentMessageSink();
// Installs `sink` (not owned); nullptr restores the standard-error sink.
void SetMessageSink(MessageSink* sink);

MessageAnswer ShowMessage(const Message& message);

// The answer a box gives when nobody can press a button: its first button.
MessageAnswer FirstButtonOf(MessageButtons buttons);

}  // namespace platform
