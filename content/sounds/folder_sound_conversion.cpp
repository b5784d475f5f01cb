/*
 * Converts every matching sound file of a chosen folder between the ".g1l" form and plain Ogg.
 * ConvertSoundFolder asks for a source and a destination folder through the chooser and lists the
 * source once. It maps each name through ConvertedSoundFileName and hands each match to
 * ConvertOneFile. That function reads the file within the 32-bit length limit, converts it with
 * OggOfG1lFile or G1lFileOfOgg, and replaces the target atomically. Each file's failure is shown
 * as it happens and counted, and the closing message adds the number of files not converted.
 */
#include "content/sounds/folder_sound_conversion.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "content/failure_boxes.h"
#include "content/frames/frame_import_core.h"
#include "content/frames/frame_messages.h"
#include "content/sounds/sound_stream.h"
#include "content/translate.h"
#include "engine/g1l_container.h"
#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace content {
namespace {

constexpr std::string_view kG1lSourcePrompt = "请指定存放g1l文件的源目录";
constexpr std::string_view kOggSourcePrompt = "请指定存放ogg文件的源目录";
constexpr std::string_view kOggDestinationPrompt = "请指定存放转换后ogg文件的存放路径";
constexpr std::string_view kG1lDestinationPrompt = "请指定存放转换后g1l文件的存放路径";
constexpr std::string_view kAllG1lConvertedText = "目录下所有g1l文件转换完成！";
constexpr std::string_view kAllOggConvertedText = "目录下所有ogg文件转换完成！";
constexpr std::string_view kInvalidSourceFolderText = "指定源目录无效！";
constexpr std::string_view kConversionCancelledText = "操作取消！";
constexpr std::string_view kFileUnwritableText = "文件写入失败！\n ";
// These texts go through Translate before they are shown. This one is a printf format taking one
// int, the failure count.
constexpr std::string_view kFilesNotConvertedText = "%d 个文件未能转换。";

// Both endings, "g1l" and "ogg", are three characters long.
constexpr std::size_t kEndingLength = 3;
// Lengths in both file kinds are 32-bit words; a file too long for them is not read.
constexpr std::uint64_t kMaxFileLength = std::numeric_limits<std::uint32_t>::max();
// The smallest possible ".g1l" file: the G1L header plus the sound header. An Ogg payload may be
// at most kMaxFileLength minus this, so the whole file still fits the length word.
constexpr std::uint64_t kG1lFileOverhead = engine::kG1lHeaderLength + zsnd_header::kSize;

struct DirectionTexts {
    std::string_view sourcePrompt;
    std::string_view destinationPrompt;
    std::string_view sourceEnding;
    std::string_view outputEnding;
    std::string_view closing;
};

DirectionTexts TextsOf(SoundFolderDirection direction) {
    if (direction == SoundFolderDirection::G1lToOgg)
        return {kG1lSourcePrompt, kOggDestinationPrompt, "g1l", "ogg", kAllG1lConvertedText};
    return {kOggSourcePrompt, kG1lDestinationPrompt, "ogg", "g1l", kAllOggConvertedText};
}

// One file's conversion: done, or not and why, for the folder's loop to tell.
struct FileOutcome {
    bool converted = false;
    std::optional<engine::Failure> failure;
};

// The size is checked before reading, so a file that is too long is reported as unreadable without
// being loaded. `value` is used only in the Ogg-to-".g1l" direction.
FileOutcome ConvertOneFile(const std::filesystem::path& source, const std::filesystem::path& target,
                           SoundFolderDirection direction, std::int32_t value) {
    const std::string sourceText = platform::Utf8FromPath(source);
    const std::optional<std::uint64_t> size = platform::FileSize(source);
    // An Ogg file must leave room in the length word for the headers it gets.
    const std::uint64_t limit =
        direction == SoundFolderDirection::G1lToOgg ? kMaxFileLength : kMaxFileLength - kG1lFileOverhead;
    const std::optional<std::vector<std::uint8_t>> bytes =
        size && *size <= limit ? platform::ReadWholeFile(source) : std::nullopt;
    if (!bytes) return {false, WarningFailure(kFileUnreadableText, sourceText)};
    std::optional<engine::ByteBuffer> converted;
    if (direction == SoundFolderDirection::G1lToOgg) {
        engine::Expected<engine::ByteBuffer> ogg = OggOfG1lFile(*bytes);
        // A ".g1l" file that does not hold its stream is named; memory that ran out is told as such.
        if (!ogg && ogg.Error().box == engine::FailureBox::AllocationFailure) return {false, ogg.Error()};
        // Any failure other than memory is replaced by the damaged-sound warning, with the path on
        // its own line.
        if (!ogg) return {false, WarningFailure(kDamagedSoundText, "\n" + sourceText)};
        converted = std::move(*ogg);
    } else {
        // An Ogg file read within the limit fails only for memory.
        engine::ReportedBytes g1l = G1lFileOfOgg(*bytes, value);
        // With neither bytes nor a failure, the file is counted as failed but no message is shown
        // for it.
        if (!g1l.result && g1l.failures.empty()) return {};
        if (!g1l.result) return {false, std::move(g1l.failures.front())};
        converted = std::move(g1l.result);
    }
    // The target is written only after the conversion succeeded, so a failed conversion never
    // touches the target.
    if (!platform::ReplaceFileAtomically(target, *converted))
        return {false, WarningFailure(kFileUnwritableText, platform::Utf8FromPath(target))};
    return {true, std::nullopt};
}

std::string ClosingText(std::string_view closing, std::uint32_t failed) {
    std::string text = Translate(closing);
    if (failed == 0) return text;
    const std::string format = Translate(kFilesNotConvertedText);
    // The buffer is the format's length plus 16 bytes, which leaves room for the digits that
    // replace the conversion. With 3 failures, the closing text gains a second line made from the
    // format and 3.
    std::vector<char> count(format.size() + 16);
    std::snprintf(count.data(), count.size(), format.c_str(), static_cast<int>(failed));
    return text + "\n" + count.data();
}

}  // namespace

std::optional<std::string> ConvertedSoundFileName(std::string_view name, SoundFolderDirection direction) {
    const DirectionTexts texts = TextsOf(direction);
    // For "a.G1L", the stem is "a." and the ending is "G1L". A name of three or fewer characters
    // gets a stem length of 0 and is compared whole, so "g1" fails because std::equal also
    // compares the lengths.
    const std::size_t stemLength = name.size() > kEndingLength ? name.size() - kEndingLength : 0;
    const std::string_view ending = name.substr(stemLength);
    const bool matches =
        std::equal(ending.begin(), ending.end(), texts.sourceEnding.begin(), texts.sourceEnding.end(),
                   [](char a, char b) { return platform::LowerAscii(a) == b; });
    if (!matches) return std::nullopt;
    return std::string(name.substr(0, stemLength)) + std::string(texts.outputEnding);
}

engine::Expected<engine::ByteBuffer> OggOfG1lFile(std::span<const std::uint8_t> g1l) {
    // A file shorter than both headers is damaged. Otherwise the stream starts right after the G1L
    // header, and only its own length word decides how much is taken.
    if (g1l.size() < kG1lFileOverhead) return WarningFailure(kDamagedSoundText);
    return UnwrapSoundStream(g1l.subspan(engine::kG1lHeaderLength));
}

engine::ReportedBytes G1lFileOfOgg(std::span<const std::uint8_t> ogg, std::int32_t value) {
    // A payload too long to fit the length word gives neither bytes nor a failure.
    if (ogg.size() > kMaxFileLength - kG1lFileOverhead) return {};
    engine::ReportedBytes stream = WrapSoundStream(ogg, value);
    if (!stream.result) return stream;
    engine::Expected<engine::ByteBuffer> file =
        engine::AllocateBuffer(engine::kG1lHeaderLength + stream.result->size());
    if (!file) return {std::nullopt, {file.Error()}};
    // The header records the whole file's length, the G1L header included: 28 + kSize + the Ogg
    // length.
    const auto header = engine::NewG1lFileHeader(static_cast<std::uint32_t>(file->size()));
    std::copy(header.begin(), header.end(), file->begin());
    std::copy(stream.result->begin(), stream.result->end(), file->begin() + engine::kG1lHeaderLength);
    return {std::move(*file), {}};
}

SoundFolderSummary ConvertSoundFolder(SoundFolderDirection direction, const FolderChooser& chooseFolder,
                                      std::uint32_t packShown) {
    const DirectionTexts texts = TextsOf(direction);
    SoundFolderSummary summary;
    const std::filesystem::path source = chooseFolder(Translate(texts.sourcePrompt));
    // A cancelled or unusable source stops the command before the destination is asked for.
    if (source.empty() || !platform::IsFolder(source)) {
        ShowWarning(kInvalidSourceFolderText);
        return summary;
    }
    const std::filesystem::path destination = chooseFolder(Translate(texts.destinationPrompt));
    if (destination.empty() || !platform::IsFolder(destination)) {
        ShowWarning(kConversionCancelledText);
        return summary;
    }
    // The listing is taken once, so outputs written into the source folder are not met again.
    const std::int32_t value = SingleImportValueWord(packShown);
    for (const platform::FolderEntry& entry : platform::ListFolder(source)) {
        const std::filesystem::path path = source / platform::PathFromUtf8(entry.name);
        // Folders and links to folders are skipped, while a link to a file is converted like a
        // file.
        if (entry.isFolder || (entry.isLink && platform::IsFolder(path))) continue;
        const std::optional<std::string> output = ConvertedSoundFileName(entry.name, direction);
        if (!output) continue;
        const FileOutcome outcome =
            ConvertOneFile(path, destination / platform::PathFromUtf8(*output), direction, value);
        if (outcome.failure) ShowFailure(*outcome.failure);
        // Each matching file counts exactly once, as converted or as failed.
        ++(outcome.converted ? summary.converted : summary.failed);
    }
    // The closing text was translated in ClosingText, so it is shown as it stands.
    ShowWarning(ClosingText(texts.closing, summary.failed), {}, TextForm::AsItStands);
    return summary;
}

}  // namespace content
