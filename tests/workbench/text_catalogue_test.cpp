// Every text that the code passes to Translate has an English entry in the shipped table, with
// the same conversion specifications.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "workbench/core/format_specifications.h"
#include "workbench/core/lang_table.h"
#include "workbench/core/text_utf16.h"
#include "workbench/core/toolbar_buttons.h"

namespace {

// The tests read the source tree itself, so QUARNEL_SOURCE_DIR must point at it when they run.
const std::filesystem::path kSourceDir = QUARNEL_SOURCE_DIR;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns C escapes back into characters so a literal matches its text at run time. \n, \r and \t
// become control characters, and any other escaped character stands for itself, so an escaped
// quote gives a quote. A lone backslash at the end is kept.
std::string Unescape(const std::string& literal) {
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            out += literal[i];
            continue;
        }
        const char escape = literal[++i];
        switch (escape) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                out += escape;
                break;
        }
    }
    return out;
}

// The literals of every Translate("...") call under content/ and workbench/, and of the box
// helpers that translate their one argument themselves (ShowWarning("...") and the like).
std::set<std::string> TextsPassedToTranslate() {
    std::set<std::string> texts;
    // Matches only calls whose whole argument is a single string literal; a variable, a
    // concatenation or extra arguments are not caught. Group 1 is the body of the literal, escapes
    // included.
    const std::regex call(
        R"re((?:Translate|ShowWarning|ShowError|ShowInformation|AskQuestion)\s*\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
    for (const char* folder : {"content", "workbench"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir / folder)) {
            const auto extension = entry.path().extension();
            // Only .cpp and .h files are scanned.
            if (extension != ".cpp" && extension != ".h") continue;
            const std::string source = ReadText(entry.path());
            for (auto it = std::sregex_iterator(source.begin(), source.end(), call);
                 it != std::sregex_iterator(); ++it)
                texts.insert(Unescape((*it)[1].str()));
        }
    }
    // Toolbar labels join the set, so each needs an English entry as well.
    for (const workbench::ToolbarButton& button : workbench::kToolbarButtons) texts.insert(button.label);
    // The content layer lists the texts it translates through tables of its own.
    const std::filesystem::path listed = kSourceDir / "content" / "translated_texts.txt";
    // A missing list is not an error; only the scanned literals and the toolbar labels are checked
    // then.
    if (std::filesystem::exists(listed)) {
        std::istringstream lines(ReadText(listed));
        for (std::string line; std::getline(lines, line);) {
            // Dropping a trailing CR makes CRLF files give the same texts; blank lines and lines
            // starting with # are skipped, and the surrounding quotes are optional.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
                line = line.substr(1, line.size() - 2);
            texts.insert(Unescape(line));
        }
    }
    return texts;
}

workbench::CLangTable ShippedTable() {
    workbench::CLangTable table;
    // EXPECT rather than ASSERT, since this helper returns a value; after a failed load the caller
    // still gets the table as it stands.
    EXPECT_EQ(table.LoadFile(kSourceDir / "resources" / "langeng.json"), workbench::LangLoadResult::Loaded);
    return table;
}

}  // namespace

TEST(TextCatalogue, EveryTranslatedTextHasAnEnglishEntry) {
    const workbench::CLangTable table = ShippedTable();
    const std::set<std::string> texts = TextsPassedToTranslate();
    // A floor of 14 catches a scan that silently finds almost nothing, which would otherwise pass
    // every check below.
    EXPECT_GE(texts.size(), 14u);
    for (const std::string& text : texts) {
        // The table looks texts up in UTF-16, so each UTF-8 text is converted first.
        const int index = table.FindTranslation(workbench::Utf16FromUtf8(text));
        EXPECT_GE(index, 0) << "no English text for: " << text;
    }
}

TEST(TextCatalogue, EveryEntryKeepsTheSpecificationsOfItsSource) {
    const workbench::CLangTable table = ShippedTable();
    ASSERT_GT(table.Count(), 0);
    for (int i = 0; i < table.Count(); ++i) {
        const auto& texts = table.Record(i).texts;
        const std::string source = workbench::Utf8FromUtf16(texts[workbench::CLangTable::kSourceMember]);
        const std::string english =
            workbench::Utf8FromUtf16(texts[workbench::CLangTable::kTranslationMember]);
        EXPECT_FALSE(english.empty()) << source;
        // The conversion specifications must match, so formatting the English text with the
        // arguments meant for the source still works.
        EXPECT_TRUE(workbench::SameConversionSpecifications(source, english)) << source << " / " << english;
        // The lookup must return this very index, so a source listed more than once fails at every
        // entry except the one the lookup finds.
        EXPECT_EQ(table.FindTranslation(texts[workbench::CLangTable::kSourceMember]), i)
            << "repeated: " << source;
    }
}
