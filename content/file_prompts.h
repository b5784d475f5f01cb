#pragma once
// The file dialogs of the frame commands, behind a seam: the workbench shows real dialogs,
// tests answer from a script.
#include <filesystem>
#include <optional>
#include <string>

namespace content {

struct FileDialogRequest {
    std::string title;  // empty: the toolkit's own title
    // Already translated, in "label|patterns|label|patterns||" form; patterns are split by ';'.
    std::string filter;
    // Empty for none. The texture export asks for ".png|.bmp"; the toolkit may only show it,
    // since the command gives an extension-less name its extension itself.
    std::string defaultExtension;
    bool mustExist = false;           // open dialogs: the file must exist
    bool askBeforeOverwrite = false;  // save dialogs: confirm replacing an existing file
};

class FilePrompts {
  public:
    virtual ~FilePrompts() = default;
    // The chosen file, or nullopt when the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::filesystem::path> ChooseSaveFile(const FileDialogRequest& request) = 0;
};

}  // namespace content
