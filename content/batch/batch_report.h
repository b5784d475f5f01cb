#pragma once
// What a batch did, told once at its end: how many files it imported or exported, how many it
// refused or could not write, and the list of those items with their reasons, written as a text
// file into the batch folder. A failed item goes into the list instead of a box of its own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The lists' names: no batch import takes a file of these names for one of its items.
inline constexpr std::string_view kImportFailureListName = "quarnel-import-failures.txt";
inline constexpr std::string_view kExportFailureListName = "quarnel-export-failures.txt";

inline constexpr std::string_view kImportResultText =
    "导入结果：导入 %d 个文件，拒绝 %d 个，重构 %d 个数据包。";
inline constexpr std::string_view kExportResultText = "导出结果：导出 %d 个文件，失败 %d 个。";
inline constexpr std::string_view kExportAbortedText =
    "导出已中止：已处理 %d/%d 个数据包，导出 %d 个文件，失败 %d 个。";
inline constexpr std::string_view kNothingToImportText = "文件夹中没有可导入的文件：";
inline constexpr std::string_view kExportFolderUnwritableText = "导出文件夹无法写入，导出已停止：\n ";
inline constexpr std::string_view kFailureListText = "%d 项未能完成，清单已写入：\n ";
inline constexpr std::string_view kFailureListUnwritableText = "%d 项未能完成，清单未能写入：\n ";

struct BatchFailure {
    std::string item;    // the file's name when it lies in the batch folder, else its full path
    std::string reason;  // translated, on one line
};

class BatchReport {
  public:
    explicit BatchReport(std::filesystem::path batchFolder) : m_folder(std::move(batchFolder)) {}

    // One failed item: `reasonText` is the text its own box would have shown, translated and put
    // on one line (its line breaks and the colon that led to the path dropped), then `detail`.
    void Fail(const std::filesystem::path& file, std::string_view reasonText, const std::string& detail = {});

    const std::vector<BatchFailure>& Failures() const { return m_failures; }
    std::uint32_t FailureCount() const { return static_cast<std::uint32_t>(m_failures.size()); }

    // Writes the list, one "<item>\t<reason>" line per failure, as `listName` in the batch folder
    // and returns the line that says where it is (or that it could not be written). Without
    // failures it returns nothing and removes an older list, which would be taken for this one's.
    std::string WriteFailureList(std::string_view listName) const;

    std::uint32_t filesDone = 0;     // files imported, or files exported
    std::uint32_t packsWritten = 0;  // an import's packs whose temporary pack it wrote

  private:
    std::filesystem::path m_folder;
    std::vector<BatchFailure> m_failures;
};

// Translate(format) with its "%d" conversions filled in.
std::string FormatTranslated(std::string_view format, std::initializer_list<std::uint32_t> numbers);

// The one line an import ends with: files imported, refused, and packs rebuilt.
std::string ImportResultLine(const BatchReport& report);

// The lines of a batch's closing message, shown in one box: an information box, or a warning
// box when `warning` is set (something failed or stopped).
void ShowBatchResult(const std::vector<std::string>& lines, bool warning);

}  // namespace content
