/*
 * Shows the frame commands' message boxes through the platform message sink: warnings with an OK
 * button and yes/no questions, each built from a translated text with an untranslated detail
 * appended. ShowFrameCoreMessage maps each FrameCoreResult onto one of these texts, or onto no box
 * when the result needs none.
 */
#include "content/frame_messages.h"

#include "content/frame_core_result.h"
#include "content/picture_files.h"
#include "content/sound_stream.h"
#include "content/texture_decode.h"
#include "content/translate.h"
#include "platform/message_sink.h"
#include "platform/path_text.h"

namespace content {

void ShowFrameMessage(std::string_view text, const std::string& detail) {
    // The detail, often a path, is appended after translation, so Translate never sees it.
    platform::ShowMessage({platform::MessageForm::Application, Translate(text) + detail, "",
                           platform::MessageButtons::Ok, platform::MessageIcon::Warning});
}

void ShowPictureLoadFailure(const PictureLoad& load) {
    // An empty refused format means the file could not be read or decoded; a named one is shown
    // after the refused-format text.
    if (load.refusedFormat.empty())
        ShowFrameMessage(kFileUnreadableText);
    else
        ShowFrameMessage(kRefusedPictureFormatText, load.refusedFormat);
}

bool AskFrameQuestion(std::string_view text, const std::string& detail) {
    const platform::MessageAnswer answer =
        platform::ShowMessage({platform::MessageForm::Application, Translate(text) + detail, "",
                               platform::MessageButtons::YesNo, platform::MessageIcon::Question});
    return answer == platform::MessageAnswer::Yes;
}

void ShowFrameCoreMessage(FrameCoreResult result, const std::filesystem::path& file) {
    switch (result) {
        case FrameCoreResult::Done:
        // These three show nothing here: success needs no box, and the other two follow deeper
        // calls that show their own box.
        case FrameCoreResult::ConversionFailed:
        case FrameCoreResult::NodeNotReplaced:
            return;
        case FrameCoreResult::NotATexture:
        case FrameCoreResult::NotASound:
            return ShowFrameMessage(kUnreadableFormatText);
        case FrameCoreResult::DamagedTexture:
            return ShowFrameMessage(kUnknownPictureDataText);
        case FrameCoreResult::DamagedSound:
            return ShowFrameMessage(kDamagedSoundText);
        case FrameCoreResult::FileUnreadable:
        case FrameCoreResult::StreamTooLong:
            return ShowFrameMessage(kFileUnreadableText);
        case FrameCoreResult::UnsupportedPictureFormat:
            // Only the refused format's signature is looked at again, to name it.
            return ShowPictureLoadFailure(LoadPictureFile(file));
        case FrameCoreResult::NotOgg:
            return ShowFrameMessage(kNotOggText);
        case FrameCoreResult::SizeMismatch:
            return ShowFrameMessage(kPictureSizeMismatchText);
        case FrameCoreResult::SidesNotPowersOfTwo:
            // The power-of-two and export messages name the file as detail; the others carry no
            // detail.
            return ShowFrameMessage(kSidesNotPowersOfTwoText, platform::Utf8FromPath(file));
        case FrameCoreResult::EncodeFailed:
        case FrameCoreResult::WriteFailed:
            return ShowFrameMessage(kExportFailedText, platform::Utf8FromPath(file));
    }
}

}  // namespace content
