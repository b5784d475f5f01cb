/*
 * Turns a core outcome into the failures to show: the deeper call's failures first, then the
 * command's own warning for the result. OwnFailure maps each FrameCoreResult to a text from
 * frame_messages.h. It adds the refused format or the file's path as a detail where the text needs
 * one. Done, ConversionFailed and NodeNotReplaced add no message of their own.
 */
#include "content/frames/frame_messages.h"

#include <optional>

#include "content/failure_boxes.h"
#include "content/frames/frame_core_result.h"
#include "content/sounds/sound_stream.h"
#include "content/textures/texture_decode.h"
#include "platform/path_text.h"

namespace content {
namespace {

// The command's own message for `outcome`, if its result has one.
std::optional<engine::Failure> OwnFailure(const FrameCoreOutcome& outcome,
                                          const std::filesystem::path& file) {
    // Several results share one text: a wrong node kind for either command, and an unreadable file
    // or an over-long stream.
    switch (outcome.result) {
        case FrameCoreResult::Done:
            return std::nullopt;
        case FrameCoreResult::ConversionFailed:
        case FrameCoreResult::NodeNotReplaced:
            return std::nullopt;  // the deeper call tells why
        case FrameCoreResult::NotATexture:
        case FrameCoreResult::NotASound:
            return WarningFailure(kUnreadableFormatText);
        case FrameCoreResult::DamagedTexture:
            return WarningFailure(kUnknownPictureDataText);
        case FrameCoreResult::DamagedSound:
            return WarningFailure(kDamagedSoundText);
        case FrameCoreResult::FileUnreadable:
        case FrameCoreResult::StreamTooLong:
            return WarningFailure(kFileUnreadableText);
        case FrameCoreResult::UnsupportedPictureFormat:
            return WarningFailure(kRefusedPictureFormatText, outcome.refusedFormat);
        case FrameCoreResult::NotOgg:
            return WarningFailure(kNotOggText);
        case FrameCoreResult::SizeMismatch:
            return WarningFailure(kPictureSizeMismatchText);
        case FrameCoreResult::SidesNotPowersOfTwo:
            return WarningFailure(kSidesNotPowersOfTwoText, platform::Utf8FromPath(file));
        case FrameCoreResult::EncodeFailed:
        case FrameCoreResult::WriteFailed:
            return WarningFailure(kExportFailedText, platform::Utf8FromPath(file));
    }
    // Reached only by a value outside the enumerators listed above.
    return std::nullopt;
}

}  // namespace

std::vector<engine::Failure> FrameCoreFailures(const FrameCoreOutcome& outcome,
                                               const std::filesystem::path& file) {
    // The deeper failures are copied, so the outcome passed in is left as it was.
    std::vector<engine::Failure> failures = outcome.deeperFailures;
    // The command's own message goes last, after the deeper reasons it sums up.
    if (std::optional<engine::Failure> own = OwnFailure(outcome, file)) failures.push_back(std::move(*own));
    return failures;
}

}  // namespace content
