/*
 * Imports a file the user picks into the frame the preview shows. ImportFrame resolves the frame's
 * node and its locator in pack.frames. It then passes a texture to ImportTexture and a sound to
 * ImportSound, and gives any other node a warning. Each opens a dialog for an existing file,
 * records the chosen path, and calls the dialog-free core with the single import's rules. The
 * picture must match the texture's size; the sound must start with the Ogg signature and gets its
 * pack's value word. FromCore shows the failures and folds each non-Done result into Refused.
 */
#include <string>

#include "content/failure_boxes.h"
#include "content/frames/frame_import_core.h"
#include "content/frames/frame_messages.h"
#include "content/frames/frame_transfer.h"
#include "content/frames/shown_frame_node.h"
#include "content/textures/texture_layout.h"
#include "content/translate.h"
#include "platform/path_text.h"

namespace content {
namespace {

FrameTransferResult FromCore(const FrameCoreOutcome& outcome, const std::filesystem::path& file) {
    ShowFailures(FrameCoreFailures(outcome, file));
    return outcome.result == FrameCoreResult::Done ? FrameTransferResult::Done : FrameTransferResult::Refused;
}

FrameTransferResult ImportTexture(engine::CPackTree& pack, const engine::PackLocator& locator,
                                  const engine::PackNode& node, bool importRaw, FilePrompts& prompts,
                                  FrameTransferMemory& memory) {
    // A header the node cannot hold is refused before the dialog opens.
    const std::span<const std::uint8_t> current = NodeBytes(node);
    // The node must hold at least the header that its own layout declares; otherwise the user is
    // never asked for a file.
    if (current.size() < GetG1tTextureLayout(current, pack.order).dataOffset)
        return FromCore(FrameCoreResult::DamagedTexture, {});
    FileDialogRequest request;
    request.filter = Translate(kPictureOpenFilter);
    request.mustExist = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseOpenFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;
    // The path is recorded before the import runs, so it is kept even when the import is refused.
    memory.lastPath = platform::Utf8FromPath(*chosen);
    return FromCore(
        ImportPictureIntoTexture(pack, locator, *chosen, {.importRaw = importRaw, .sizeMustMatch = true}),
        *chosen);
}

FrameTransferResult ImportSound(engine::CPackTree& pack, const engine::PackLocator& locator,
                                std::uint32_t packNumber, FilePrompts& prompts, FrameTransferMemory& memory) {
    FileDialogRequest request;
    request.filter = Translate(kSoundFilter);
    request.mustExist = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseOpenFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;
    memory.lastPath = platform::Utf8FromPath(*chosen);
    // The pack number selects the value word: pack 34 gives -1 and pack 1 gives 0.
    const SoundImportRules rules{.valueWord = SingleImportValueWord(packNumber), .requireOggSignature = true};
    return FromCore(ImportOggIntoSound(pack, locator, *chosen, rules), *chosen);
}

}  // namespace

FrameTransferResult ImportFrame(engine::CPackTree& pack, const ShownFrame& shown, bool importRaw,
                                FilePrompts& prompts, FrameTransferMemory& memory) {
    const engine::PackNode* node = ShownFrameNode(pack, shown.frameNumber);
    if (node && node->kind == engine::PackNodeKind::Texture)
        return ImportTexture(pack, pack.frames[shown.frameNumber - 1], *node, importRaw, prompts, memory);
    if (node && node->kind == engine::PackNodeKind::Sound)
        return ImportSound(pack, pack.frames[shown.frameNumber - 1], shown.packNumber, prompts, memory);
    ShowWarning(kUnreadableFormatText);
    return FrameTransferResult::Refused;
}

}  // namespace content
