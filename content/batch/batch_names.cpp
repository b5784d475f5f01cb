#include "content/batch/batch_names.h"

#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/path_text.h"

namespace content {
namespace {

std::string NumberedName(const char* format, std::uint32_t pack, std::uint32_t item = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, pack, item);
    return text;
}

// A name's start up to and with its first "_" (a pack's item files share "%.8d_"), followed by
// its end from its last "."; empty for a name without both or with the "." inside that start.
std::string PackExtensionOf(std::string_view name) {
    const std::size_t underscore = name.find('_');
    const std::size_t dot = name.rfind('.');
    if (underscore == std::string_view::npos || dot == std::string_view::npos || dot <= underscore) return {};
    std::string key(name.substr(0, underscore + 1));
    key += name.substr(dot);
    return key;
}

// The pack a batch file name belongs to: "%.8d" (eight digits, or more without a leading zero)
// followed by "_" or "."; nullopt for a name no batch builds.
std::optional<std::uint32_t> PackNumberOf(std::string_view name) {
    const std::size_t digits = name.find_first_not_of("0123456789");
    if (digits == std::string_view::npos || digits < 8 || digits > 10 || (digits > 8 && name[0] == '0') ||
        (name[digits] != '_' && name[digits] != '.'))
        return std::nullopt;
    std::uint64_t pack = 0;
    for (std::size_t i = 0; i < digits; ++i) pack = pack * 10 + static_cast<std::uint64_t>(name[i] - '0');
    if (pack > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(pack);
}

}  // namespace

std::string BatchFolderWithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
    return folder;
}

std::string BatchItemFileName(const std::string& folder, std::uint32_t pack, std::uint32_t item,
                              std::string_view extension) {
    return folder + NumberedName("%.8u_%.5u", pack, item) + std::string(extension);
}

std::string BatchDataBlockFileName(const std::string& folder, std::uint32_t pack) {
    return BatchFolderWithSeparator(folder) + NumberedName("%.8u.data", pack);
}

BatchFolderFiles::BatchFolderFiles(const std::string& folder, std::uint32_t packCount)
    : m_files(platform::PathFromUtf8(BatchFolderWithSeparator(folder)), [packCount](std::string_view name) {
          const std::optional<std::uint32_t> pack = PackNumberOf(name);
          return pack && *pack >= 1 && *pack <= packCount;
      }) {
    m_files.ForEachLowerCaseName([this](const std::string& name) {
        std::string key = PackExtensionOf(name);
        if (!key.empty()) m_packExtensions.insert(std::move(key));
    });
}

bool BatchFolderFiles::AnyItemFileOfPack(std::uint32_t pack, std::string_view extension) const {
    return m_packExtensions.contains(NumberedName("%.8u_", pack) + platform::LowerAsciiText(extension));
}

std::optional<std::filesystem::path> BatchFolderFiles::FindItemFile(std::uint32_t pack, std::uint32_t item,
                                                                    std::string_view extension) const {
    return m_files.Find(BatchItemFileName("", pack, item, extension));
}

std::optional<std::filesystem::path> BatchFolderFiles::FindDataBlockFile(std::uint32_t pack) const {
    return m_files.Find(NumberedName("%.8u.data", pack));
}

}  // namespace content
