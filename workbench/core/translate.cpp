/*
 * Translates interface texts while English is selected. Translate converts the text to UTF-16 and
 * looks it up in g_langTable. The table is loaded from LangTablePath the first time any thread
 * needs it, with g_tableMutex held. The record's translation member is converted back to UTF-8.
 * Load problems become failure boxes, which are gathered under the lock and shown after it is
 * released. When there is no entry, or SameConversionSpecifications rejects the pair, the source
 * text is returned unchanged.
 */
#include "workbench/core/translate.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "content/failure_boxes.h"
#include "content/translate.h"
#include "platform/program_folder.h"
#include "workbench/core/format_specifications.h"
#include "workbench/core/text_utf16.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

CLangTable g_langTable;

namespace {

// The UI thread and the batch thread may both be first to need the table.
std::mutex g_tableMutex;
// A broken table is reported once and then left alone for the rest of the run.
bool g_tableUnusable = false;
bool g_unreadableReported = false;

constexpr char kFormatWarning[] = "这个json不符合规范！";

// Loads the table when it is empty; gives the boxes to show for it, if any.
std::vector<engine::Failure> LoadTableIfEmpty() {
    // A table that loaded nothing is tried again on the next call after Missing, UnknownFormat,
    // Unreadable, or a file with no records. Only the last three cases set g_tableUnusable and
    // stop further tries.
    if (g_langTable.Count() > 0 || g_tableUnusable) return {};
    const std::filesystem::path path = LangTablePath();
    LangLoad loaded = g_langTable.LoadFile(path);
    switch (loaded.result) {
        case LangLoadResult::Loaded:
        case LangLoadResult::Missing:
        case LangLoadResult::UnknownFormat:
            return {};
        case LangLoadResult::Unreadable:
            // Loading is retried, but this line goes to standard error once per run.
            if (!g_unreadableReported) std::fprintf(stderr, "cannot read %s\n", path.c_str());
            g_unreadableReported = true;
            return {};
        case LangLoadResult::OutOfMemory:
            g_tableUnusable = true;
            return std::move(loaded.failures);
        case LangLoadResult::ParseError:
            g_tableUnusable = true;
            // The parse error text is read while the lock is still held, before any other thread
            // can touch the table.
            return {{engine::FailureBox::EnginePlainWarning, kFormatWarning,
                     "\n" + g_langTable.ParseErrorText()}};
        case LangLoadResult::NotAnArray:
            g_tableUnusable = true;
            return {{engine::FailureBox::EnginePlainWarning, kFormatWarning, ""}};
    }
    return {};
}

}  // namespace

std::filesystem::path LangTablePath() { return platform::ProgramFolder() / "Plugins" / "langeng.json"; }

std::string Translate(std::string_view text) {
    // With Chinese, there is no table load and no UTF-16 round trip.
    if (!g_bEnglish) return std::string(text);
    std::vector<engine::Failure> tableFailures;
    int index = -1;
    const std::u16string source = Utf16FromUtf8(text);
    std::string translation;
    {
        std::lock_guard lock(g_tableMutex);
        tableFailures = LoadTableIfEmpty();
        index = g_langTable.FindTranslation(source);
        if (index >= 0)
            translation = Utf8FromUtf16(g_langTable.Record(index).texts[CLangTable::kTranslationMember]);
    }
    // The boxes are shown outside the lock, so the mutex is not held while they are on screen.
    content::ShowFailures(tableFailures);
    if (index < 0 || !SameConversionSpecifications(text, translation)) return std::string(text);
    return translation;
}

void InstallTranslator() {
    content::SetTranslator([](std::string_view text) { return Translate(text); });
}

void ResetTranslationForTests() {
    std::lock_guard lock(g_tableMutex);
    g_langTable.Clear();
    g_tableUnusable = false;
    g_unreadableReported = false;
}

}  // namespace workbench
