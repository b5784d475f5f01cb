#include "workbench/ui/folder_prompt.h"

#include <wx/dirdlg.h>

#include "platform/path_text.h"
#include "workbench/core/folder_chooser_start.h"
#include "workbench/core/workbench_globals.h"
#include "workbench/ui/wx_text.h"

namespace workbench {

std::filesystem::path DirDialogFolderPrompt::ChooseFolder(const std::string& title) {
    return ChooseFolderUnlessCancelled(title).value_or(std::filesystem::path());
}

std::optional<std::filesystem::path> DirDialogFolderPrompt::ChooseFolderUnlessCancelled(
    const std::string& title) {
    const std::filesystem::path start = FolderChooserStart(m_lastChosen, g_strGameDir);
    // No owner, as the game-folder commands ask for it; the typed path is accepted as well.
    wxDirDialog dialog(nullptr, ToWx(title), ToWx(platform::Utf8FromPath(start)), wxDD_DEFAULT_STYLE);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    m_lastChosen = platform::PathFromUtf8(FromWx(dialog.GetPath()));
    return m_lastChosen;
}

}  // namespace workbench
