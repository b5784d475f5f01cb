#pragma once
// The open and save dialogs of the frame commands: the toolkit's file dialogs.
#include <wx/window.h>

#include "content/file_prompts.h"

namespace workbench {

class FileDialogPrompts final : public content::FilePrompts {
  public:
    explicit FileDialogPrompts(wxWindow* owner) : m_owner(owner) {}

    std::optional<std::filesystem::path> ChooseOpenFile(const content::FileDialogRequest& request) override;
    std::optional<std::filesystem::path> ChooseSaveFile(const content::FileDialogRequest& request) override;

  private:
    std::optional<std::filesystem::path> Choose(const content::FileDialogRequest& request, long style);

    wxWindow* m_owner;
};

}  // namespace workbench
