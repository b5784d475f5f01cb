/*
 * Collects the files a batch import refused and turns them into a tab-separated list file in the
 * batch folder and into the lines of the closing message. Fail stores each failure under the bare
 * file name when the file lies directly in the report's folder, and under the full path otherwise,
 * with the box's reason squeezed onto one line. WriteFailureList writes that list, or deletes an
 * old one when nothing failed, and returns the message line that names it. FormatTranslated fills
 * up to four numbers into a translated format, and ShowBatchResult joins the non-empty lines into
 * one box.
 */
#include "content/batch/batch_report.h"

#include <cstdio>

#include "content/failure_boxes.h"
#include "content/translate.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace content {
namespace {

constexpr std::string_view kFullWidthColon = "：";

bool EndsWith(const std::string& text, std::string_view ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

void DropTrailingBlanks(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
}

// Line breaks and tabs become spaces, so each failure stays one line in the tab-separated list.
// kPictureNotConvertedText, for example, ends in a full-width colon, a break and a space: the
// break becomes a space, the trailing blanks go, and with no detail the colon is cut as well.
std::string OneLineReason(std::string_view reasonText, const std::string& detail) {
    std::string reason = Translate(reasonText);
    for (char& c : reason)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    DropTrailingBlanks(reason);
    if (detail.empty()) {
        // The box put the path after the colon; in the list the path leads the line.
        if (EndsWith(reason, kFullWidthColon)) reason.resize(reason.size() - kFullWidthColon.size());
        if (EndsWith(reason, ":")) reason.pop_back();
        DropTrailingBlanks(reason);
        return reason;
    }
    // A full-width colon carries its own space.
    return reason + (EndsWith(reason, kFullWidthColon) ? "" : " ") + detail;
}

// The folder without a separator at its end, so that it compares with a file's parent.
std::filesystem::path WithoutTrailingSeparator(const std::filesystem::path& folder) {
    const std::filesystem::path normal = folder.lexically_normal();
    // "/data/batch/" normalises to a path with an empty filename, so its parent "/data/batch" is
    // used; "/data/batch" stays as it is.
    return normal.has_filename() ? normal : normal.parent_path();
}

}  // namespace

void BatchReport::Fail(const std::filesystem::path& file, std::string_view reasonText,
                       const std::string& detail) {
    // The match is lexical only, so a file reached through another spelling of the folder keeps
    // its full path.
    const bool inFolder = WithoutTrailingSeparator(file.parent_path()) == WithoutTrailingSeparator(m_folder);
    m_failures.push_back(
        {platform::Utf8FromPath(inFolder ? file.filename() : file), OneLineReason(reasonText, detail)});
}

std::string BatchReport::WriteFailureList(std::string_view listName) const {
    const std::filesystem::path list =
        WithoutTrailingSeparator(m_folder) / platform::PathFromUtf8(std::string(listName));
    // With no failures, any list left by an earlier run is removed, and the empty result makes
    // ShowBatchResult skip the line.
    if (m_failures.empty()) {
        platform::RemoveFile(list);
        return {};
    }
    std::string text;
    for (const BatchFailure& failure : m_failures) text += failure.item + "\t" + failure.reason + "\n";
    const bool written = platform::ReplaceFileUnflushed(
        list, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // The path is added whether or not the write succeeded; only the text before it differs.
    return FormatTranslated(written ? kFailureListText : kFailureListUnwritableText, {FailureCount()}) +
           platform::Utf8FromPath(list);
}

std::string FormatTranslated(std::string_view format, std::initializer_list<std::uint32_t> numbers) {
    // Every translation keeps the conversions of its source (the catalogue test checks it), so
    // the texts here take exactly the numbers their source names.
    const std::string translated = Translate(format);
    // At most four numbers are used: extras are dropped and missing ones stay zero, so every
    // format receives four int arguments.
    int values[4] = {};
    std::size_t count = 0;
    for (const std::uint32_t number : numbers)
        if (count < std::size(values)) values[count++] = static_cast<int>(number);
    // The first call only measures the text; if the format fails, the translated text is returned
    // unfilled.
    const int length =
        std::snprintf(nullptr, 0, translated.c_str(), values[0], values[1], values[2], values[3]);
    if (length < 0) return translated;
    // One extra byte holds the terminator that snprintf writes, and the resize then removes it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), translated.c_str(), values[0], values[1], values[2], values[3]);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string ImportResultLine(const BatchReport& report) {
    // The full packsWritten count is used here, while ShowImportResult reports zero packs when the
    // rebuild failed.
    return FormatTranslated(kImportResultText,
                            {report.filesDone, report.FailureCount(), report.packsWritten});
}

void ShowBatchResult(const std::vector<std::string>& lines, bool warning) {
    std::string text;
    for (const std::string& line : lines) {
        // Empty lines are skipped, so a missing lead or list leaves no blank line in the box.
        if (line.empty()) continue;
        if (!text.empty()) text += "\n";
        text += line;
    }
    if (warning)
        ShowWarning(text, {}, TextForm::AsItStands);
    else
        ShowInformation(text, TextForm::AsItStands);
}

}  // namespace content
