/*
 * Turns a resource dialog definition into toolkit controls. It sets the dialog's font and client
 * size, then creates one control per definition entry at its position converted from dialog units.
 * The resource OK, Cancel and static ids are mapped to the toolkit's ids. Pictures come from the
 * active resource set, with the program set as the fallback. Edits flagged number-only are kept to
 * digits by a validator together with a deferred cut after each change.
 */
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "resources/resource_ids.h"
#include "workbench/core/digit_field.h"
#include "workbench/core/resource_selection.h"
#include "workbench/ui/resource_builder.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

// All other ids pass through unchanged, so the built controls can be found again by their resource
// ids.
int ToolkitControlId(std::int32_t id) {
    if (id == resources::control::kOk) return wxID_OK;
    if (id == resources::control::kCancel) return wxID_CANCEL;
    if (id == resources::control::kStatic) return wxID_ANY;
    return id;
}

// When nothing was cut, the early return leaves the text and the caret exactly where the user put
// them.
void CutToDigits(wxTextCtrl& edit) {
    const wxString value = edit.GetValue();
    const DigitField kept = KeepDigits(FromWx(value), static_cast<std::size_t>(edit.GetInsertionPoint()));
    if (ToWx(kept.text) == value) return;
    edit.ChangeValue(ToWx(kept.text));
    edit.SetInsertionPoint(static_cast<long>(kept.caret));
}

// The validator stops typed letters only; a pasted, dropped or set text changes the edit
// directly, so every change is cut back to its digits, once the toolkit has finished it.
void KeepDigitsOnly(wxTextCtrl& edit) {
    edit.SetValidator(wxTextValidator(wxFILTER_DIGITS));
    // ChangeValue inside the cut raises no new text event, so this handler does not loop. Skip
    // lets other handlers still see the change.
    edit.Bind(wxEVT_TEXT, [&edit](wxCommandEvent& event) {
        edit.CallAfter([&edit] { CutToDigits(edit); });
        event.Skip();
    });
}

// A missing image gives an empty bitmap instead of failing.
wxBitmap ControlPicture(std::uint32_t id) {
    const resources::ImageDef* image = resources::FindImage(ActiveResources(), id);
    if (image == nullptr) image = resources::FindImage(ProgramResources(), id);
    return image ? PaintedBitmap(*image) : wxBitmap();
}

}  // namespace

// Every dialog gets a caption. The system-menu bit adds the system menu and the close box. A
// system-modal dialog is kept on top, which also makes OwnerForNewWindow choose it as owner.
long DialogStyleFor(const resources::DialogDef& definition) {
    long style = wxCAPTION;
    if (definition.style & resources::kSystemMenu) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (definition.style & resources::kSystemModal) style |= wxSTAY_ON_TOP;
    return style;
}

void BuildDialogControls(wxDialog& dialog, const resources::DialogDef& definition,
                         const LinkAddressFor& linkAddress) {
    // The font is set first because dialog-unit conversions depend on it, so every size and
    // position below uses this font.
    dialog.SetFont(wxFont(wxFontInfo(definition.pointSize).FaceName(ToWx(definition.fontName))));
    const auto pixels = [&dialog](int x, int y) { return dialog.ConvertDialogToPixels(wxPoint(x, y)); };
    const auto extent = [&dialog](int width, int height) {
        return dialog.ConvertDialogToPixels(wxSize(width, height));
    };
    dialog.SetClientSize(extent(definition.width, definition.height));

    // A radio that follows a non-radio starts a new group, so each run of consecutive radios forms
    // one group.
    bool previousWasRadio = false;
    for (const resources::ControlDef& control : definition.controls) {
        const wxPoint place = pixels(control.x, control.y);
        const wxSize size = extent(control.width, control.height);
        const int id = ToolkitControlId(control.id);
        const wxString text = ToWx(control.text);
        const bool isRadio = control.kind == resources::ControlKind::Radio;
        switch (control.kind) {
            case resources::ControlKind::Button:
            case resources::ControlKind::DefaultButton: {
                // Each control is created with the dialog as parent, and the parent owns and
                // destroys it.
                auto* button = new wxButton(&dialog, id, text, place, size);
                if (control.kind == resources::ControlKind::DefaultButton) button->SetDefault();
                break;
            }
            case resources::ControlKind::Static: {
                auto* label = new wxStaticText(&dialog, id, text, place, size, wxST_NO_AUTORESIZE);
                // Auto-resize is off, so the text is wrapped to the control's given width.
                label->Wrap(size.GetWidth());
                break;
            }
            case resources::ControlKind::Edit: {
                long style = (control.flags & resources::kCentred) ? wxTE_CENTRE : 0;
                auto* edit = new wxTextCtrl(&dialog, id, text, place, size, style);
                if (control.flags & resources::kNumberOnly) KeepDigitsOnly(*edit);
                break;
            }
            case resources::ControlKind::Radio:
                new wxRadioButton(&dialog, id, text, place, size, previousWasRadio ? 0 : wxRB_GROUP);
                break;
            case resources::ControlKind::ProgressBar:
                // The gauge range is 100, so progress values run from 0 to 100.
                new wxGauge(&dialog, id, 100, place, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
                break;
            case resources::ControlKind::Picture:
                new wxStaticBitmap(&dialog, id, ControlPicture(control.image), place);
                break;
            case resources::ControlKind::Link: {
                // Without a callback, or with an empty address, the link is shown as plain text.
                const std::string address = linkAddress ? linkAddress(control.id) : std::string();
                if (address.empty()) {
                    new wxStaticText(&dialog, id, text, place, size);
                } else {
                    new wxHyperlinkCtrl(&dialog, id, text, ToWx(address), place, size);
                }
                break;
            }
        }
        previousWasRadio = isRadio;
    }
}

}  // namespace workbench
