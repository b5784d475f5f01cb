#pragma once
// The two language commands: the choice takes effect for translated texts at once and for
// menus, dialogs and toolbar labels at the next start, as their notices say.

namespace workbench {

void OnLanguageChinese();
void OnLanguageEnglish();

// The menu's check marks.
bool LanguageChineseChecked();
bool LanguageEnglishChecked();

}  // namespace workbench
