/*
 * Implements the content layer's file prompts with the toolkit's open and save dialogs. Both go
 * through Choose and differ only in their style flags. A cancelled dialog gives no path; a chosen
 * path is converted from UTF-8 into a filesystem path.
 */
#include "workbench/ui/file_dialog_prompts.h"

#include <wx/filedlg.h>

#include "platform/path_text.h"
#include "workbench/ui/wx_text.h"

namespace workbench {
namespace {

// The filter ends in "||"; the toolkit would read the empty pairs as one more choice.
std::string ToolkitWildcard(std::string filter) {
    while (!filter.empty() && filter.back() == '|') filter.pop_back();
    // For example, "Pictures|*.png||" becomes "Pictures|*.png".
    return filter;
}

}  // namespace

std::optional<std::filesystem::path> FileDialogPrompts::ChooseOpenFile(
    const content::FileDialogRequest& request) {
    return Choose(request, wxFD_OPEN | (request.mustExist ? wxFD_FILE_MUST_EXIST : 0));
}

std::optional<std::filesystem::path> FileDialogPrompts::ChooseSaveFile(
    const content::FileDialogRequest& request) {
    return Choose(request, wxFD_SAVE | (request.askBeforeOverwrite ? wxFD_OVERWRITE_PROMPT : 0));
}

std::optional<std::filesystem::path> FileDialogPrompts::Choose(const content::FileDialogRequest& request,
                                                               long style) {
    // An empty title falls back to the toolkit's default file-selector prompt.
    const wxString title = request.title.empty() ? wxString(wxFileSelectorPromptStr) : ToWx(request.title);
    wxFileDialog dialog(m_owner, title, "", "", ToWx(ToolkitWildcard(request.filter)), style);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return platform::PathFromUtf8(FromWx(dialog.GetPath()));
}

}  // namespace workbench
