/*
 * Tests the language table, the UTF-16 decoding of its texts, the matching of printf conversion
 * specifications, and the global Translate path that loads Plugins/langeng.json from the scratch
 * program folder. The pure parts are tested on a local CLangTable. The Translate tests use the
 * EnglishTranslation fixture, whose constructor and destructor reset the workbench globals and the
 * translation state. Each of those tests therefore starts with nothing loaded and can write its
 * own table before the first call. Warnings are caught by the fixture's RecordingMessageSink and
 * checked through its shown list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/translate.h"
#include "engine/alloc_or_warn.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"
#include "workbench/core/format_specifications.h"
#include "workbench/core/lang_crc64.h"
#include "workbench/core/lang_table.h"
#include "workbench/core/text_utf16.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

using workbench::CLangTable;
using workbench::LangLoadResult;

namespace {

// ParseJson takes a zero-terminated char pointer, so the text is copied into a buffer with a
// trailing '\0'.
LangLoadResult ParseText(CLangTable& table, const std::string& json) {
    std::vector<char> text(json.begin(), json.end());
    text.push_back('\0');
    return table.ParseJson(text.data());
}

// The table stores and compares UTF-16, so UTF-8 literals are converted before any lookup or
// comparison.
std::u16string U16(const std::string& utf8) { return workbench::Utf16FromUtf8(utf8); }

// English selected, a program folder of its own, and a clean table for every test.
class EnglishTranslation : public ::testing::Test {
  protected:
    // Globals are reset before translation state, and English is chosen last, so no test starts
    // with a table already loaded.
    EnglishTranslation() {
        workbench::ResetWorkbenchGlobals();
        workbench::ResetTranslationForTests();
        workbench::g_bEnglish = true;
    }
    // Resetting again on the way out keeps a loaded or failed table from leaking into the next
    // test.
    ~EnglishTranslation() override {
        workbench::ResetTranslationForTests();
        workbench::ResetWorkbenchGlobals();
    }
    // Each test writes the table under the scratch folder's Plugins directory, which is where
    // Translate looks for it.
    void WriteTable(const std::string& json) {
        testsupport::WriteFileBytes(folder / "Plugins/langeng.json",
                                    std::vector<std::uint8_t>(json.begin(), json.end()));
    }

    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink messages;
};

}  // namespace

// Both overloads are pinned to fixed values for the digits "123456789": one hashes raw bytes, the
// other UTF-16 text.
TEST(LangCrc64, MatchesTheCheckValues) {
    const std::string digits = "123456789";
    EXPECT_EQ(
        workbench::LangCrc64(std::span(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size())),
        0xCAA717168609F281ULL);
    EXPECT_EQ(workbench::LangCrc64(std::u16string_view(u"123456789")), 0xF396178BBB3935A8ULL);
}

// Keys are ignored, so the record keyed "x" still counts. For each source only its first record is
// looked at: later records neither override it nor rescue a failed one.
TEST(LangTable, TheFirstRecordOfASourceDecides) {
    CLangTable table;
    ASSERT_EQ(ParseText(table, R"([{"a":"0","b":"导出","c":"Export"},{"a":"0","b":"导出","c":"Other"},)"
                               R"({"a":"0","b":"导入","c":"导入"},{"a":"0","b":"导入","c":"Import"},)"
                               R"({"a":"0","b":"保存"},{"x":"1","b":"保存","c":"Save"}])"),
              LangLoadResult::Loaded);
    // All six records are counted, duplicates included, even though only 导出 resolves.
    EXPECT_EQ(table.Count(), 6);
    EXPECT_EQ(table.FindTranslation(U16("导出")), 0);
    EXPECT_EQ(table.FindTranslation(U16("导入")), -1);  // translation equals the source
    EXPECT_EQ(table.FindTranslation(U16("保存")), -1);  // only members 0 and 1
    // The lookup is exact, so a trailing space already misses.
    EXPECT_EQ(table.FindTranslation(U16("导出 ")), -1);
    EXPECT_EQ(table.FindTranslation(u""), -1);
}

// Entries that are not objects, or are empty objects, are not stored. Texts are indexed by member
// order: z→0, y→1, x→2, …, s→7.
TEST(LangTable, MembersAreTakenByPosition) {
    CLangTable table;
    ASSERT_EQ(
        ParseText(table,
                  R"([1, {}, {"z":"k","y":"源","x":7,"w":"3","v":"4","u":"5","t":"6","s":"7","r":"8"}])"),
        LangLoadResult::Loaded);
    ASSERT_EQ(table.Count(), 1);
    const auto& texts = table.Record(0).texts;
    EXPECT_EQ(texts[0], u"k");
    EXPECT_EQ(texts[1], U16("源"));
    EXPECT_EQ(texts[2], u"");  // not a string
    EXPECT_EQ(texts[7], u"7");
}

// An empty array is refused like an object. A leading byte-order mark is not skipped, so parsing
// fails at offset 0, and nothing is kept after any of the three attempts.
TEST(LangTable, TopLevelsThatAreNotANonEmptyArrayAreRefused) {
    CLangTable table;
    EXPECT_EQ(ParseText(table, "[]"), LangLoadResult::NotAnArray);
    EXPECT_EQ(ParseText(table, R"({"a":"b"})"), LangLoadResult::NotAnArray);
    EXPECT_EQ(ParseText(table, "\xEF\xBB\xBF[]"), LangLoadResult::ParseError);
    EXPECT_EQ(table.ParseErrorText(), "unexpected character at 0");
    EXPECT_EQ(table.Count(), 0);
}

// Per the cases, a lead byte of 0x80–0xBF is taken by its high bits, so 0x81 0x80 gives
// (0x01<<6)|0x00 = 0x40. A sequence that cannot be completed ends the text, keeping only what came
// before it.
TEST(LangTable, MemberTextsAreDecodedByTheirLeadBytes) {
    struct Case {
        const char* text;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"\xC3\xA9", u"\u00E9"},
        {"a\xF0\x9F\x98\x80z", u"a"},                     // beyond U+FFFF: cut before it
        {"\x81\x80", std::u16string(1, char16_t{0x40})},  // 0x80-0x9F lead two bytes
        {"\xA1\x80\x80x", std::u16string(1, char16_t{0x1000}) + u"x"},
        {"ab\xB5zz", u"ab"},
        {"ab\xE4\xB8", u"ab"},  // cut off by the terminating zero
        {"ab\xC3", u"ab"},
    };
    // Streaming the input names the failing case.
    for (const Case& c : cases) EXPECT_EQ(workbench::Utf16FromTableText(c.text), c.expected) << c.text;
}

// Specifications must match in count and in order. A literal %% is not one of them, and a %n
// absent from the source is a mismatch.
TEST(FormatSpecifications, AreComparedInOrder) {
    EXPECT_TRUE(workbench::SameConversionSpecifications("图片大小:  %d X %d", "Picture size:  %d X %d"));
    EXPECT_FALSE(workbench::SameConversionSpecifications("图片大小:  %d X %d", "Size %s"));
    EXPECT_FALSE(workbench::SameConversionSpecifications("%d/%d", "%d"));
    EXPECT_FALSE(workbench::SameConversionSpecifications("没有找到", "Not found %n"));
    EXPECT_TRUE(workbench::SameConversionSpecifications("100%% %.8X", "%.8X (100%%)"));
    // Flags, width, precision and length stay part of each item; a lone trailing % is returned as
    // an item of its own.
    EXPECT_EQ(workbench::ConversionSpecifications("%-5.2f %ld %"),
              (std::vector<std::string>{"%-5.2f", "%ld", "%"}));
}

// With Chinese chosen the file is never read: the broken table raises no warning and the table
// stays empty.
TEST_F(EnglishTranslation, ChineseSelectedNeverOpensTheTable) {
    workbench::g_bEnglish = false;
    WriteTable("not json");
    EXPECT_EQ(workbench::Translate("导出"), "导出");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(workbench::g_langTable.Count(), 0);
}

// A missing table is not remembered as missing: once the file appears, the next call loads it.
TEST_F(EnglishTranslation, AMissingTableIsLookedForAgainAtEveryCall) {
    EXPECT_EQ(workbench::Translate("导出"), "导出");
    WriteTable(R"([{"id":"1","zh":"导出","en":"Export"}])");
    EXPECT_EQ(workbench::Translate("导出"), "Export");
    EXPECT_TRUE(messages.shown.empty());
}

// The translation state is reset for each broken variant so that it is loaded afresh. Two calls
// per variant check that the warning comes once and the failure is remembered.
TEST_F(EnglishTranslation, ABrokenTableWarnsOnceAndKeepsTheTexts) {
    for (const std::string broken : {"[{\"a\":\"b\" oops}]", "{}", "[]", "\xEF\xBB\xBF[]"}) {
        workbench::ResetTranslationForTests();
        messages.shown.clear();
        WriteTable(broken);
        EXPECT_EQ(workbench::Translate("导出"), "导出") << broken;
        EXPECT_EQ(workbench::Translate("导入"), "导入") << broken;
        ASSERT_EQ(messages.shown.size(), 1u) << broken;
        EXPECT_EQ(messages.shown[0].caption, "Warning!");
        EXPECT_EQ(messages.shown[0].form, platform::MessageForm::Plain);
        // rfind at position 0 checks that the message starts with this text.
        EXPECT_EQ(messages.shown[0].text.rfind("这个json不符合规范！", 0), 0u);
    }
}

// The load asks for the file size plus 256 bytes (as the expected message shows). A limit one byte
// lower makes it fail.
TEST_F(EnglishTranslation, ATableWhoseMemoryCannotBeHadIsToldOnceAndKeepsTheTexts) {
    const std::string table = R"([{"id":"1","zh":"导出","en":"Export"}])";
    WriteTable(table);
    engine::SetAllocationLimitForTests(table.size() + 255);  // the zero bytes behind it do not fit
    EXPECT_EQ(workbench::Translate("导出"), "导出");
    engine::SetAllocationLimitForTests(std::nullopt);
    // Even with the limit lifted the text stays untranslated and no second message appears, so the
    // failed load is not retried.
    EXPECT_EQ(workbench::Translate("导出"), "导出");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, engine::AllocFailureText(table.size() + 256));
    EXPECT_EQ(messages.shown[0].form, platform::MessageForm::Plain);
}

// A translation that changes the specifications is refused and the source is returned; one that
// keeps them is used.
TEST_F(EnglishTranslation, AFormatTranslationMustKeepItsSpecifications) {
    WriteTable(R"([{"i":"1","z":"图片大小:  %d X %d","e":"Picture size:  %s"},)"
               R"({"i":"2","z":"帧 %d/%d","e":"Frame %d/%d"}])");
    EXPECT_EQ(workbench::Translate("图片大小:  %d X %d"), "图片大小:  %d X %d");
    EXPECT_EQ(workbench::Translate("帧 %d/%d"), "Frame %d/%d");
}

// After InstallTranslator, content::Translate goes through the workbench table, and the language
// flag is read at each call. Clearing the translator at the end keeps later tests off this table.
TEST_F(EnglishTranslation, TheContentLayerTranslatesThroughTheTable) {
    WriteTable(R"([{"id":"1","zh":"导出","en":"Export"}])");
    workbench::InstallTranslator();
    EXPECT_EQ(content::Translate("导出"), "Export");
    workbench::g_bEnglish = false;
    EXPECT_EQ(content::Translate("导出"), "导出");
    content::SetTranslator({});
}
