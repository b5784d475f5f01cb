/*
 * Exports the shown frame's node to a file the user picks. A texture is decoded to BGRA pixels and
 * encoded as a picture; a sound is unwrapped to its Ogg bytes. Both paths ask through FilePrompts,
 * may lengthen a name that lacks the right extension and then ask again before replacing a file,
 * record the path in FrameTransferMemory, and write through WriteExport. A cancelled dialog
 * returns Cancelled; other failures return Refused.
 */
#include <string>

#include "content/frame_messages.h"
#include "content/frame_transfer.h"
#include "content/picture_files.h"
#include "content/shown_frame_node.h"
#include "content/sound_stream.h"
#include "content/texture_decode.h"
#include "content/translate.h"
#include "engine/archive_byte_order.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace content {
namespace {

// A name the command lengthened was not the one the dialog asked about replacing.
bool MayWriteLengthened(const std::filesystem::path& target) {
    // A name with no regular file behind it is written without asking.
    return !platform::IsRegularFile(target) ||
           AskFrameQuestion(kReplaceExistingText, platform::Utf8FromPath(target));
}

// The file is written beside the target and renamed over it, so a failure leaves any old file whole.
FrameTransferResult WriteExport(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    if (platform::ReplaceFileAtomically(target, bytes)) return FrameTransferResult::Done;
    ShowFrameMessage(kExportFailedText, platform::Utf8FromPath(target));
    return FrameTransferResult::Refused;
}

FrameTransferResult ExportTexture(const engine::PackNode& node, FilePrompts& prompts,
                                  FrameTransferMemory& memory) {
    // Decoding comes before the dialog, so a texture that cannot be decoded is refused without
    // asking for a file.
    const std::optional<BgraPicture> picture = DecodeTextureNode(NodeBytes(node), engine::ArchiveByteOrder());
    if (!picture) return FrameTransferResult::Refused;

    FileDialogRequest request;
    request.filter = Translate(kPictureSaveFilter);
    request.defaultExtension = std::string(kPictureDefaultExtension);
    request.askBeforeOverwrite = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseSaveFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;

    std::filesystem::path target = *chosen;
    if (!target.filename().has_extension()) {
        // Only a name without an extension is lengthened: "face" becomes "face.png", while
        // "face.jpg" keeps its name and the encoder picks the format by that extension.
        target += ".png";
        if (!MayWriteLengthened(target)) return FrameTransferResult::Cancelled;
    }
    // Set before encoding, so that the failure message below names the lengthened path.
    memory.lastPath = platform::Utf8FromPath(target);
    const std::optional<engine::ByteBuffer> encoded =
        EncodeBgraImage(picture->pixels, picture->width, picture->height, LowerExtensionOf(target));
    if (!encoded) {
        ShowFrameMessage(kExportFailedText, memory.lastPath);
        return FrameTransferResult::Refused;
    }
    return WriteExport(target, *encoded);
}

FrameTransferResult ExportSound(const engine::PackNode& node, FilePrompts& prompts,
                                FrameTransferMemory& memory) {
    FileDialogRequest request;
    request.filter = Translate(kSoundFilter);
    request.askBeforeOverwrite = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseSaveFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;

    std::filesystem::path target = *chosen;
    memory.lastExt = LowerExtensionOf(target);
    // Any other extension is kept and ".ogg" is appended after it: "voice.wav" becomes
    // "voice.wav.ogg".
    if (memory.lastExt != "ogg") {
        target += ".ogg";
        if (!MayWriteLengthened(target)) return FrameTransferResult::Cancelled;
    }
    memory.lastPath = platform::Utf8FromPath(target);
    const std::optional<engine::ByteBuffer> ogg = UnwrapSoundStream(NodeBytes(node));
    // A sound node that cannot be unwrapped is refused with no box here, after the file has
    // already been chosen.
    if (!ogg) return FrameTransferResult::Refused;
    return WriteExport(target, *ogg);
}

}  // namespace

FrameTransferResult ExportFrame(engine::CPackTree& pack, const ShownFrame& shown, FilePrompts& prompts,
                                FrameTransferMemory& memory) {
    // Only texture and sound nodes can be exported; a missing node or any other kind gets the
    // unknown-data message.
    const engine::PackNode* node = ShownFrameNode(pack, shown.frameNumber);
    if (node && node->kind == engine::PackNodeKind::Texture) return ExportTexture(*node, prompts, memory);
    if (node && node->kind == engine::PackNodeKind::Sound) return ExportSound(*node, prompts, memory);
    ShowFrameMessage(kUnknownPictureDataText);
    return FrameTransferResult::Refused;
}

}  // namespace content
