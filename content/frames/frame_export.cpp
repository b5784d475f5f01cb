/*
 * Exports the frame the preview shows to a file the user picks. ExportFrame resolves the frame's
 * node and sends a texture to ExportTexture and a sound to ExportSound; a missing node or a node
 * of another kind gets a warning and Refused. Each path opens a save dialog through FilePrompts
 * and appends an extension when the name needs one. It asks again before overwriting a lengthened
 * name and records the final path in FrameTransferMemory. It then hands the write to the
 * dialog-free core, whose outcome FromCore turns into message boxes and a FrameTransferResult.
 */
#include <string>

#include "content/failure_boxes.h"
#include "content/frames/frame_export_core.h"
#include "content/frames/frame_messages.h"
#include "content/frames/frame_transfer.h"
#include "content/frames/shown_frame_node.h"
#include "content/textures/texture_decode.h"
#include "content/translate.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace content {
namespace {

// A name the command lengthened was not the one the dialog asked about replacing.
bool MayWriteLengthened(const std::filesystem::path& target) {
    return !platform::IsRegularFile(target) ||
           AskQuestion(kReplaceExistingText, platform::Utf8FromPath(target));
}

// Shows the core's deeper failures, then its own message if it has one. Every result other than
// Done becomes Refused, so a write never yields Cancelled.
FrameTransferResult FromCore(const FrameCoreOutcome& outcome, const std::filesystem::path& target) {
    ShowFailures(FrameCoreFailures(outcome, target));
    return outcome.result == FrameCoreResult::Done ? FrameTransferResult::Done : FrameTransferResult::Refused;
}

FrameTransferResult ExportTexture(const engine::PackNode& node, engine::ByteOrder order, FilePrompts& prompts,
                                  FrameTransferMemory& memory) {
    // The texture is decoded before the dialog opens, so one that cannot be decoded is refused
    // without asking for a name.
    const engine::Expected<BgraPicture> picture = DecodeTextureNode(NodeBytes(node), order);
    if (!picture) {
        ShowFailure(picture.Error());
        return FrameTransferResult::Refused;
    }

    FileDialogRequest request;
    request.filter = Translate(kPictureSaveFilter);
    request.defaultExtension = std::string(kPictureDefaultExtension);
    request.askBeforeOverwrite = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseSaveFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;

    std::filesystem::path target = *chosen;
    // Only the file name's extension counts, so a dot in a folder name is ignored: "out.d/frame"
    // becomes "out.d/frame.png".
    if (!target.filename().has_extension()) {
        target += ".png";
        if (!MayWriteLengthened(target)) return FrameTransferResult::Cancelled;
    }
    memory.lastPath = platform::Utf8FromPath(target);
    return FromCore(WritePictureFile(*picture, target), target);
}

FrameTransferResult ExportSound(const engine::PackNode& node, FilePrompts& prompts,
                                FrameTransferMemory& memory) {
    FileDialogRequest request;
    request.filter = Translate(kSoundFilter);
    request.askBeforeOverwrite = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseSaveFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;

    std::filesystem::path target = *chosen;
    // The extension is taken before ".ogg" is appended. "clip.wav" stores "wav" and writes
    // "clip.wav.ogg", while "Clip.OGG" stores "ogg" and appends nothing.
    memory.lastExt = LowerExtensionOf(target);
    if (memory.lastExt != "ogg") {
        target += ".ogg";
        if (!MayWriteLengthened(target)) return FrameTransferResult::Cancelled;
    }
    memory.lastPath = platform::Utf8FromPath(target);
    return FromCore(ExportSoundOgg(node, target), target);
}

}  // namespace

FrameTransferResult ExportFrame(engine::CPackTree& pack, const ShownFrame& shown, FilePrompts& prompts,
                                FrameTransferMemory& memory) {
    // ShownFrameNode gives nullptr for frame 0 or a frame past the list, which falls through to
    // the warning below.
    const engine::PackNode* node = ShownFrameNode(pack, shown.frameNumber);
    if (node && node->kind == engine::PackNodeKind::Texture)
        return ExportTexture(*node, pack.order, prompts, memory);
    if (node && node->kind == engine::PackNodeKind::Sound) return ExportSound(*node, prompts, memory);
    ShowWarning(kUnknownPictureDataText);
    return FrameTransferResult::Refused;
}

}  // namespace content
