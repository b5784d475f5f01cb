#include "workbench/core/batch_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "content/failure_boxes.h"
#include "engine/path_utils.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "workbench/core/translate.h"

namespace workbench {
namespace {

// A batch reads or writes files inside the folder, so a file of that name does not pass.
bool FolderExists(const std::string& folder) {
    return !folder.empty() && platform::IsFolder(platform::PathFromUtf8(folder));
}

// Why the export cannot write into `folder`: nothing typed, a file of that name, or no such
// folder (which the export does not create); empty when it is a folder.
std::string ExportFolderProblem(const std::string& folder) {
    if (folder.empty()) return Translate("请填写文件夹路径！\n ");
    const std::filesystem::path path = platform::PathFromUtf8(folder);
    if (platform::IsFolder(path)) return {};
    if (platform::IsRegularFile(path)) return Translate("该路径是一个文件，不是文件夹！\n ");
    return Translate("该路径文件夹不存在，请手动创建！\n ");
}

// The number a text begins with, read as the C conversion reads it (leading blanks, a sign,
// digits) and then taken unsigned, so that a negative number counts as larger than any count.
std::uint32_t LeadingNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    std::uint64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            value = std::numeric_limits<std::uint32_t>::max();
    }
    if (negative && value != 0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t KindFromRadios(const KindRadios& kinds, std::uint32_t previous) {
    for (std::uint32_t kind = 0; kind < kinds.size(); ++kind)
        if (kinds[kind]) return kind;
    return previous;
}

bool AcceptImportDialog(const ImportDialogFields& fields, BatchParameters& parameters) {
    parameters.folder = engine::TrimTrailingBackslashes(fields.folder);
    parameters.kind = KindFromRadios(fields.kinds, parameters.kind);
    if (FolderExists(parameters.folder)) return true;
    content::ShowWarning(Translate("非法路径！\n "), {}, content::TextForm::AsItStands);
    return false;
}

bool AcceptExportDialog(const ExportDialogFields& fields, BatchParameters& parameters) {
    parameters.kind = KindFromRadios(fields.kinds, parameters.kind);
    parameters.rangeFirst = fields.rangeFirst;
    parameters.rangeLast = fields.rangeLast;
    const bool rangeEmpty = fields.rangeFirst.empty() || fields.rangeLast.empty();
    parameters.folder = engine::TrimTrailingBackslashes(fields.folder);
    if (const std::string problem = ExportFolderProblem(parameters.folder); !problem.empty()) {
        content::ShowWarning(problem, {}, content::TextForm::AsItStands);
        return false;
    }
    if (rangeEmpty) {
        content::ShowWarning(Translate("序号不能为空！\n "), {}, content::TextForm::AsItStands);
        return false;
    }
    return true;
}

std::string ImportFolderPromptTitle() { return Translate("将要导入的文件的存放目录"); }
std::string ExportFolderPromptTitle() { return Translate("导出的文件保存在此目录"); }

BatchRange PrepareBatchRange(bool import, const std::string& rangeFirst, const std::string& rangeLast,
                             std::uint32_t packCount) {
    if (import) return {1, packCount};
    BatchRange range;
    const std::uint32_t first = LeadingNumber(rangeFirst);
    range.first = first == 0 ? 1 : std::min(first, packCount);
    const std::uint32_t last = LeadingNumber(rangeLast);
    range.last = last < range.first ? range.first : std::min(last, packCount);
    return range;
}

std::string ProgressText(bool import, const std::string& status, std::uint32_t done, std::uint32_t total) {
    if (import) return status;
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%u/%u", done, total);
    return Translate("导出  ") + numbers;
}

}  // namespace workbench
