#include "content/frames/frame_messages.h"

#include "content/failure_boxes.h"
#include "content/frames/frame_core_result.h"
#include "content/sounds/sound_stream.h"
#include "content/textures/texture_decode.h"
#include "platform/path_text.h"

namespace content {

std::optional<engine::Failure> FrameCoreFailure(const FrameCoreOutcome& outcome,
                                                const std::filesystem::path& file) {
    switch (outcome.result) {
        case FrameCoreResult::Done:
            return std::nullopt;
        case FrameCoreResult::ConversionFailed:
        case FrameCoreResult::NodeNotReplaced:
            return outcome.deeperFailure;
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
    return std::nullopt;
}

}  // namespace content
