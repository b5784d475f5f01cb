/*
 * Rebuilds texture and sound nodes from files, with no dialog. ImportPictureIntoTexture resolves
 * the locator, reads the texture header's layout, loads the picture and checks it against the
 * caller's rules. It builds new bytes from the old header plus either raw pixels or the
 * converter's block chain. It then patches the format and size bytes and moves the buffer into the
 * pack. ImportOggIntoSound reads the file whole, checks the signature when asked, wraps the bytes
 * into a sound stream with the given value word and copies it into the node. Every refusal before
 * the final replace leaves the pack untouched.
 */
#include "content/frames/frame_import_core.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "content/frames/shown_frame_node.h"
#include "content/pictures/picture_files.h"
#include "content/sounds/sound_stream.h"
#include "content/textures/dxt_chain.h"
#include "content/textures/texture_converter.h"
#include "content/textures/texture_layout.h"
#include "platform/atomic_file.h"

namespace content {
namespace {

using namespace g1t_texture_header;

// Packs 34 and 35 carry sounds whose header flag marks them as new.
constexpr std::int32_t kFlaggedSoundValue = -1;
constexpr std::uint32_t kFlaggedSoundPacks[] = {34, 35};
constexpr std::string_view kOggSignature = "Ogg";

// The smallest count of doublings of 1 that reaches `side`, at most 15.
std::uint8_t Log2Ceiling(std::uint32_t side) {
    // Worked numbers: 100 gives 7, since 64 < 100 <= 128; 1 gives 0; any side above 32768 stops at
    // 15, which keeps the result within one nibble.
    std::uint8_t doublings = 0;
    while (doublings < 15 && (std::uint64_t{1} << doublings) < side) ++doublings;
    return doublings;
}

// A side the header's size nibble names exactly: 1, 2, 4 ... 32768.
bool IsPowerOfTwoSide(std::uint32_t side) { return side >= 1 && side <= (1u << 15) && (side & (side - 1)) == 0; }

// The texture's new bytes: `header`, then the converter's block chain, or the picture's pixels
// when the texture is raw or raw storage was asked for. The chain is made in place and the
// picture's pixels are released once they are in, so no more than the picture and the new
// texture are held at once. None, with the converter's or the allocation failure, when it fails.
engine::ReportedBytes NewTextureBytes(std::span<const std::uint8_t> header, const G1tTextureLayout& layout,
                                      BgraPicture& picture, bool storeRaw) {
    // Mode 0 stands for raw storage, and it also makes the converter call below unreachable.
    const int mode = storeRaw ? 0 : BlockModeOf(layout.kind);
    const auto mips = static_cast<int>(layout.mipCount);
    const std::uint64_t dataSize =
        storeRaw ? picture.pixels.size() : GetDxtChainSize(picture.width, picture.height, mips, mode);
    // Header and data share one buffer sized up front, so an allocation failure is reported before
    // anything is copied.
    engine::Expected<engine::ByteBuffer> bytes = engine::AllocateBuffer(header.size() + dataSize);
    if (!bytes) return {std::nullopt, {bytes.Error()}};
    std::copy(header.begin(), header.end(), bytes->begin());
    // The converter writes straight into the region after the header, so no separate chain buffer
    // is made.
    const std::span<std::uint8_t> data = std::span(*bytes).subspan(header.size());
    if (storeRaw) {
        std::copy(picture.pixels.begin(), picture.pixels.end(), data.begin());
    } else if (engine::Outcome converted =
                   ConvertBgraToDds(data, picture.pixels, picture.width, picture.height, mips, mode);
               !converted) {
        return {std::nullopt, std::move(converted.failures)};
    }
    // Swapping with an empty buffer gives up the pixels' memory, which clear() alone would keep.
    engine::ByteBuffer().swap(picture.pixels);
    return {std::move(*bytes), {}};
}

bool StartsWithOggSignature(std::span<const std::uint8_t> bytes) {
    // A file shorter than the signature fails the size test before any byte is compared.
    return bytes.size() >= kOggSignature.size() &&
           std::equal(kOggSignature.begin(), kOggSignature.end(), bytes.begin());
}

}  // namespace

std::int32_t SingleImportValueWord(std::uint32_t packNumber) {
    const bool flagged = std::find(std::begin(kFlaggedSoundPacks), std::end(kFlaggedSoundPacks),
                                   packNumber) != std::end(kFlaggedSoundPacks);
    return flagged ? kFlaggedSoundValue : 0;
}

FrameCoreOutcome ImportPictureIntoTexture(engine::CPackTree& pack, const engine::PackLocator& locator,
                                          const std::filesystem::path& picturePath,
                                          const PictureImportRules& rules) {
    const engine::PackNode* node = pack.Resolve(locator);
    // The locator is resolved here rather than trusting the caller's node, so a batch caller can
    // pass only a locator.
    if (!node || node->kind != engine::PackNodeKind::Texture) return FrameCoreResult::NotATexture;
    const std::span<const std::uint8_t> current = NodeBytes(*node);
    const G1tTextureLayout layout = GetG1tTextureLayout(current, pack.order);
    if (current.size() < layout.dataOffset) return FrameCoreResult::DamagedTexture;

    PictureLoad loaded = LoadPictureFile(picturePath);
    std::optional<BgraPicture>& picture = loaded.picture;
    // A load failure is reported ahead of a refused format. A load with neither a picture nor a
    // refused format counts as unreadable.
    if (loaded.failure) return {FrameCoreResult::FileUnreadable, std::move(*loaded.failure)};
    if (!picture)
        return loaded.refusedFormat.empty() ? FrameCoreOutcome(FrameCoreResult::FileUnreadable)
                                            : FrameCoreOutcome(FrameCoreResult::UnsupportedPictureFormat,
                                                               std::move(loaded.refusedFormat));
    // For example, a 256x128 picture for a 256x256 texture is refused when the size must match.
    if (rules.sizeMustMatch && (picture->width != layout.width || picture->height != layout.height))
        return FrameCoreResult::SizeMismatch;
    if (rules.sidesMustBePowersOfTwo && !(IsPowerOfTwoSide(picture->width) && IsPowerOfTwoSide(picture->height)))
        return FrameCoreResult::SidesNotPowersOfTwo;
    // A texture that is already Raw32 is stored raw even when raw import was not asked for.
    const bool storeRaw = rules.importRaw || layout.kind == TextureKind::Raw32;
    // A raw texture has no gap between header and pixels, so the gap of format 0x59 is not kept.
    const bool dropsGap = rules.importRaw && layout.formatCode == kFormat59;
    // With the gap dropped, the copied header is kFormat59Gap bytes shorter than dataOffset.
    const std::uint32_t headerSize = dropsGap ? layout.dataOffset - kFormat59Gap : layout.dataOffset;
    engine::ReportedBytes newBytes = NewTextureBytes(current.first(headerSize), layout, *picture, storeRaw);
    if (!newBytes.result) return {FrameCoreResult::ConversionFailed, std::move(newBytes.failures)};
    std::optional<engine::ByteBuffer>& rebuilt = newBytes.result;

    // A Raw32 texture already has this format byte, so it is patched only when raw import was
    // asked for.
    if (rules.importRaw) (*rebuilt)[kFormatOffset] = kFormatRaw32;
    (*rebuilt)[kSizeOffset] =
        static_cast<std::uint8_t>(Log2Ceiling(picture->height) << 4 | Log2Ceiling(picture->width));
    // The rebuilt buffer is moved into the pack, so the new texture is never held twice.
    return pack.ReplaceNodeDataByMove(locator, std::move(*rebuilt)) ? FrameCoreResult::Done
                                                                    : FrameCoreResult::NodeNotReplaced;
}

FrameCoreOutcome ImportOggIntoSound(engine::CPackTree& pack, const engine::PackLocator& locator,
                                    const std::filesystem::path& oggPath, const SoundImportRules& rules) {
    const engine::PackNode* node = pack.Resolve(locator);
    if (!node || node->kind != engine::PackNodeKind::Sound) return FrameCoreResult::NotASound;
    const std::optional<std::vector<std::uint8_t>> ogg = platform::ReadWholeFile(oggPath);
    if (!ogg) return FrameCoreResult::FileUnreadable;
    if (rules.requireOggSignature && !StartsWithOggSignature(*ogg)) return FrameCoreResult::NotOgg;
    engine::ReportedBytes stream = WrapSoundStream(*ogg, rules.valueWord);
    // Any wrap failure is reported as StreamTooLong, together with the wrapper's own failures.
    if (!stream.result) return {FrameCoreResult::StreamTooLong, std::move(stream.failures)};
    // Unlike the texture path, the stream is passed by reference; a refused replace carries its
    // failures into the outcome.
    engine::Outcome replaced = pack.ReplaceNodeData(locator, *stream.result);
    if (!replaced) return {FrameCoreResult::NodeNotReplaced, std::move(replaced.failures)};
    return FrameCoreResult::Done;
}

}  // namespace content
