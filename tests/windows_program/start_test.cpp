// The start of the Windows program in either language, and Chinese text drawn with real glyphs.
#include <gtest/gtest.h>

#include "host_commands.h"
#include "program_under_wine.h"

namespace winprogram {
namespace {

struct LanguageCase {
    const char* name;
    Language language;
    const char* mainTitle;
    const char* aboutTitle;  // the About box comes from the language's resources
};

class ProgramStart : public testing::TestWithParam<LanguageCase> {};

TEST_P(ProgramStart, ShowsTheMainWindowAndTheAboutBoxOfItsLanguage) {
    const LanguageCase& language = GetParam();
    ProgramUnderWine program({language.language, std::nullopt, false});
    program.Screenshot("main-window");
    // Help, then its only item; both menus give them the letters H and A.
    program.PressInMainWindow({"alt+h", "a"});
    const std::string about = WaitForWindowTitled(language.aboutTitle);
    program.Screenshot("about-box");
    Activate(about);
    PressKeys({"Escape"});
    WaitUntilGone(about, "the About box");
    EXPECT_EQ(program.Title(), language.mainTitle);
    program.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ProgramStart,
    testing::Values(LanguageCase{"Chinese", Language::Chinese, kChineseTitle, "关于 Quarnel"},
                    LanguageCase{"English", Language::English, kEnglishTitle, "About Quarnel"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST(ChineseText, TheMenuMessageAndDialogFontsDrawChineseGlyphsNotBoxes) {
    const CommandResult probe =
        RunCommand({RequiredSetting("QUARNEL_WINE"), RequiredSetting("QUARNEL_GLYPH_PROBE")});
    EXPECT_EQ(probe.exitCode, 0) << probe.output;
    EXPECT_NE(probe.output.find("dialog font"), std::string::npos) << probe.output;
}

}  // namespace
}  // namespace winprogram
