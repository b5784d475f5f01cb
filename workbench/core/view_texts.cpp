/*
 * Fills the translated cannot-open message with the path as UTF-8 and shows it as a warning. The
 * buffer holds the format, the name and a terminator, which is enough because the placeholder is
 * replaced.
 */
#include "workbench/core/view_texts.h"

#include <cstdio>
#include <vector>

#include "content/failure_boxes.h"
#include "platform/path_text.h"
#include "workbench/core/translate.h"

namespace workbench {

void ShowFileError(const std::filesystem::path& path) {
    const std::string format = Translate("无法打开文件：%s");
    const std::string name = platform::Utf8FromPath(path);
    std::vector<char> text(format.size() + name.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), name.c_str());
    content::ShowWarning(text.data(), {}, content::TextForm::AsItStands);
}

}  // namespace workbench
