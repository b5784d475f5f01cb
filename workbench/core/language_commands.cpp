#include "workbench/core/language_commands.h"

#include "content/failure_boxes.h"
#include "workbench/core/settings.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

// Each notice is already in the language chosen, so neither passes through Translate.
void ChooseLanguage(bool english, const char* value, const char* notice) {
    g_bEnglish = english;
    const bool stored = StoreLanguageSelect(value);
    content::ShowPlainWarning(notice);
    // Otherwise the notice would promise a change that the next start cannot make.
    if (!stored)
        content::ShowWarning(Translate("语言设置未能写入设置文件，下次启动仍将使用原来的语言。"), {},
                             content::TextForm::AsItStands);
}

}  // namespace

void OnLanguageChinese() { ChooseLanguage(false, settings::kChinese, "*你需要重新启动工具让语言变动生效。"); }

void OnLanguageEnglish() {
    ChooseLanguage(true, settings::kEnglish, "Restart the tool to allow language changes take effect.");
}

bool LanguageChineseChecked() { return !g_bEnglish; }
bool LanguageEnglishChecked() { return g_bEnglish; }

}  // namespace workbench
