/*
 * Writes texture and sound nodes to files with no dialog. ExportTextureAsPicture checks the node
 * kind and that the texture layout fits the node's bytes. It then decodes the node to a BGRA
 * picture for WritePictureFile, which encodes it in the format the target's extension names.
 * ExportSoundOgg checks the kind and the payload length, then unwraps the stored stream into Ogg
 * bytes. Both end in WriteBeside, and each refusal comes back as a FrameCoreResult, with the
 * deeper call's failures attached where it gave them.
 */
#include "content/frames/frame_export_core.h"

#include <optional>

#include "content/frames/shown_frame_node.h"
#include "content/pictures/picture_files.h"
#include "content/sounds/sound_stream.h"
#include "content/textures/texture_decode.h"
#include "content/textures/texture_layout.h"
#include "platform/atomic_file.h"

namespace content {
namespace {

// Only a Done or WriteFailed result comes back, with no deeper failure, so the message shown is
// the export-failed text with the path.
FrameCoreResult WriteBeside(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    return platform::ReplaceFileAtomically(target, bytes) ? FrameCoreResult::Done
                                                          : FrameCoreResult::WriteFailed;
}

}  // namespace

FrameCoreOutcome WritePictureFile(const BgraPicture& picture, const std::filesystem::path& target) {
    // The extension is lower-cased, so "SHOT.PNG" is encoded as "png".
    EncodedPicture encoded = EncodeBgraImage(picture.pixels, picture.width, picture.height, LowerExtensionOf(target));
    // A refused format is tested before the result, since the refused format has no bytes; its
    // name becomes the message's detail.
    if (!encoded.refusedFormat.empty())
        return {FrameCoreResult::UnsupportedPictureFormat, std::move(encoded.refusedFormat)};
    if (!encoded.result) return {FrameCoreResult::EncodeFailed, std::move(encoded.failures)};
    return WriteBeside(target, *encoded.result);
}

FrameCoreOutcome ExportTextureAsPicture(const engine::PackNode& node, engine::ByteOrder order,
                                        const std::filesystem::path& target) {
    if (node.kind != engine::PackNodeKind::Texture) return FrameCoreResult::NotATexture;
    const std::span<const std::uint8_t> bytes = NodeBytes(node);
    // A layout that claims more bytes than the node holds is refused as damaged before any
    // decoding.
    if (!TextureFitsNode(GetG1tTextureLayout(bytes, order), bytes.size()))
        return FrameCoreResult::DamagedTexture;
    const engine::Expected<BgraPicture> picture = DecodeTextureNode(bytes, order);
    if (!picture) return {FrameCoreResult::ConversionFailed, picture.Error()};
    return WritePictureFile(*picture, target);
}

FrameCoreOutcome ExportSoundOgg(const engine::PackNode& node, const std::filesystem::path& target) {
    if (node.kind != engine::PackNodeKind::Sound) return FrameCoreResult::NotASound;
    const std::span<const std::uint8_t> bytes = NodeBytes(node);
    // A payload length that tests false marks the sound as damaged, before any unwrapping.
    if (!SoundPayloadLength(bytes)) return FrameCoreResult::DamagedSound;
    const engine::Expected<engine::ByteBuffer> ogg = UnwrapSoundStream(bytes);
    if (!ogg) return {FrameCoreResult::ConversionFailed, ogg.Error()};
    return WriteBeside(target, *ogg);
}

}  // namespace content
