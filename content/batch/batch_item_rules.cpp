/*
 * Makes one numbered batch file the new content of one item node in the loaded pack, for pictures,
 * sounds and models. Each function finds its file through BatchFolderFiles, hands it to the frame
 * import core or swaps the node's bytes, shows the lower-level failures as boxes, and maps the
 * outcome to Replaced, Skipped or Refused. A missing file is always Skipped, so the caller can try
 * every item of a pack. A Refused result carries the file and the untranslated reason that
 * BatchReport::Fail puts in the failure list.
 */
#include "content/batch/batch_item_rules.h"

#include <optional>
#include <vector>

#include "content/batch/batch_names.h"
#include "content/failure_boxes.h"
#include "content/frames/frame_import_core.h"
#include "content/frames/frame_messages.h"
#include "content/frames/shown_frame_node.h"
#include "content/sounds/sound_stream.h"
#include "platform/atomic_file.h"

namespace content {
ItemImportResult ImportBatchPicture(engine::CPackTree& pack, const engine::PackLocator& locator,
                                    const BatchFolderFiles& folder, std::uint32_t packNumber,
                                    std::uint32_t item, bool importRaw) {
    std::optional<std::filesystem::path> picture =
        folder.FindItemFile(packNumber, item, kBatchPictureExtension);
    // The ".png" is looked up only when the item has no ".bmp", so a folder holding both imports
    // the ".bmp".
    if (!picture) picture = folder.FindItemFile(packNumber, item, kBatchPngExtension);
    if (!picture) return {};
    PictureImportRules rules;
    rules.importRaw = importRaw;
    // The texture may change size; only the power-of-two rule below limits the picture's sides.
    rules.sizeMustMatch = false;
    // Sides that are no power of two would be stored under a header naming the next power up,
    // and the texture would decode as garbage.
    rules.sidesMustBePowersOfTwo = true;
    const FrameCoreOutcome imported = ImportPictureIntoTexture(pack, locator, *picture, rules);
    // Failures below the item level are shown as boxes at once, while the item's own result goes
    // to the caller's report.
    ShowFailures(imported.deeperFailures);
    switch (imported.result) {
        case FrameCoreResult::Done:
            return {ItemImport::Replaced};
        case FrameCoreResult::SidesNotPowersOfTwo:
            return {ItemImport::Refused, *picture, kSidesNotPowersOfTwoText};
        case FrameCoreResult::FileUnreadable:
            return {ItemImport::Refused, *picture, kFileUnreadableText};
        case FrameCoreResult::UnsupportedPictureFormat:
            return {ItemImport::Refused, *picture, kRefusedPictureFormatText, imported.refusedFormat};
        case FrameCoreResult::ConversionFailed:
        case FrameCoreResult::DamagedTexture:
        case FrameCoreResult::NodeNotReplaced:
            return {ItemImport::Refused, *picture, kPictureNotConvertedText};
        // Any other result counts as Skipped: it is neither counted as done nor listed.
        default:
            return {};  // a sound frame: its picture file is not for it
    }
}

ItemImportResult ImportBatchSound(engine::CPackTree& pack, const engine::PackLocator& locator,
                                  const BatchFolderFiles& folder, std::uint32_t packNumber,
                                  std::uint32_t item) {
    const std::optional<std::filesystem::path> ogg =
        folder.FindItemFile(packNumber, item, kBatchSoundExtension);
    const engine::PackNode* node = pack.Resolve(locator);
    // A missing file, a locator that resolves to nothing or a node that is not a sound is Skipped,
    // not Refused.
    if (!ogg || !node || node->kind != engine::PackNodeKind::Sound) return {};
    const std::optional<ZsndHeader> replaced = ReadZsndHeader(NodeBytes(*node));
    if (!replaced) return {};
    SoundImportRules rules;
    // The value word is read from the stream being replaced, so the new stream keeps it.
    rules.valueWord = static_cast<std::int32_t>(replaced->value);
    // The file's content is not checked for an Ogg signature; any bytes are wrapped.
    rules.requireOggSignature = false;
    const FrameCoreOutcome imported = ImportOggIntoSound(pack, locator, *ogg, rules);
    ShowFailures(imported.deeperFailures);
    switch (imported.result) {
        case FrameCoreResult::Done:
            return {ItemImport::Replaced};
        case FrameCoreResult::FileUnreadable:
        case FrameCoreResult::StreamTooLong:
            return {ItemImport::Refused, *ogg, kFileUnreadableText};
        default:
            return {};
    }
}

ItemImportResult ImportBatchModel(engine::CPackTree& pack, const engine::PackLocator& locator,
                                  const BatchFolderFiles& folder, std::uint32_t packNumber,
                                  std::uint32_t item) {
    const std::optional<std::filesystem::path> model =
        folder.FindItemFile(packNumber, item, kBatchModelExtension);
    if (!model) return {};
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(*model);
    if (!bytes) return {ItemImport::Refused, *model, kFileUnreadableText};
    const engine::Outcome replaced = pack.ReplaceNodeData(locator, *bytes);
    ShowFailures(replaced.failures);
    // When ReplaceNodeData fails, its failures appear only as boxes and the item is Skipped, so it
    // is missing from the failure list.
    return {replaced ? ItemImport::Replaced : ItemImport::Skipped};
}

}  // namespace content
