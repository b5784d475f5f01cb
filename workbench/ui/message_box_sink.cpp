/*
 * Turns the program's message descriptions into toolkit message boxes and their answers. The
 * button set and icon become style flags, the form of the message picks the caption and the owner
 * window, and the toolkit's result is mapped back to an answer. A box asked for off the UI thread
 * is handed to the UI thread, and the asking thread waits for the answer.
 */
#include "workbench/ui/message_box_sink.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include "platform/ui_thread_message_box.h"
#include "resources/resource_ids.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/box_owner.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

long ButtonStyle(platform::MessageButtons buttons) {
    switch (buttons) {
        case platform::MessageButtons::Ok:
            return wxOK;
        case platform::MessageButtons::OkCancel:
            return wxOK | wxCANCEL;
        case platform::MessageButtons::YesNo:
            return wxYES_NO;
        case platform::MessageButtons::YesNoCancel:
            return wxYES_NO | wxCANCEL;
    }
    // Reached only by a value outside the listed buttons; such a box offers OK alone.
    return wxOK;
}

long IconStyle(const platform::Message& message) {
    switch (message.icon) {
        case platform::MessageIcon::Information:
            return wxICON_INFORMATION;
        case platform::MessageIcon::Warning:
            return wxICON_EXCLAMATION;
        case platform::MessageIcon::Error:
            return wxICON_ERROR;
        case platform::MessageIcon::Question:
            return wxICON_QUESTION;
        case platform::MessageIcon::None:
            break;
    }
    // The application's own box carries the warning sign whatever its buttons.
    return message.form == platform::MessageForm::Application ? wxICON_EXCLAMATION : wxICON_NONE;
}

// A plain box is given no top window to be owned by; the other forms pass the application's top
// window, and OwnerForNewWindow decides the final owner in both cases.
wxWindow* OwnerOf(const platform::Message& message) {
    return OwnerForNewWindow(message.form == platform::MessageForm::Plain ? nullptr
                                                                          : wxTheApp->GetTopWindow());
}

platform::MessageAnswer ShowHere(const platform::Message& message) {
    std::string caption = message.caption;
    // The application form ignores the message's own caption and shows the title from the active
    // resources, with a fixed name when that string is missing.
    if (message.form == platform::MessageForm::Application) {
        const char* title = resources::FindString(ActiveResources(), resources::string::kApplicationTitle);
        caption = title ? title : "Quarnel";
    }
    const int answer = wxMessageBox(ToWx(message.text), ToWx(caption),
                                    ButtonStyle(message.buttons) | IconStyle(message), OwnerOf(message));
    switch (answer) {
        case wxYES:
            return platform::MessageAnswer::Yes;
        case wxNO:
            return platform::MessageAnswer::No;
        case wxCANCEL:
            return platform::MessageAnswer::Cancel;
        // wxOK and any other result, such as a box closed some other way, count as Ok.
        default:
            return platform::MessageAnswer::Ok;
    }
}

}  // namespace

platform::MessageAnswer MessageBoxSink::Show(const platform::Message& message) {
    if (wxIsMainThread()) return ShowHere(message);
    // No window is touched off the UI thread: the worker waits for the answer given there.
    return platform::AnswerOnUiThread(message, ShowHere);
}

}  // namespace workbench
