/*
 * Imports a picture or Ogg file chosen through FilePrompts into the shown frame's node in the
 * pack. A texture import reads the node's texture layout, loads the picture and requires the
 * texture's exact size. It then builds new pixel data, either raw BGRA or a converted DXT block
 * chain, splices it after the kept header bytes and patches the format and size bytes. A sound
 * import checks the Ogg signature and wraps the file as a sound stream. Both record the chosen
 * path and end in ReplaceNodeData.
 */
#include <algorithm>
#include <string>

#include "content/dxt_chain.h"
#include "content/frame_messages.h"
#include "content/frame_transfer.h"
#include "content/picture_files.h"
#include "content/shown_frame_node.h"
#include "content/sound_stream.h"
#include "content/texture_converter.h"
#include "content/texture_decode.h"
#include "content/texture_layout.h"
#include "content/translate.h"
#include "engine/archive_byte_order.h"
#include "platform/atomic_file.h"
#include "platform/path_text.h"

namespace content {
namespace {

using namespace g1t_texture_header;

// Packs 34 and 35 carry sounds whose header flag marks them as new.
constexpr std::int32_t kFlaggedSoundValue = -1;
// ImportSound looks up the shown pack number in this list.
constexpr std::uint32_t kFlaggedSoundPacks[] = {34, 35};
// Compared with the file's first three bytes, without a terminating zero.
constexpr std::string_view kOggSignature = "Ogg";

// The smallest count of doublings of 1 that reaches `side`, at most 15.
std::uint8_t Log2Ceiling(std::uint32_t side) {
    // Example: side 100 gives 7, since 1<<7 = 128 is the first power that reaches 100; side 128
    // also gives 7, and sides 0 and 1 give 0. The cap of 15 keeps the result inside one 4-bit
    // field.
    std::uint8_t doublings = 0;
    while (doublings < 15 && (std::uint64_t{1} << doublings) < side) ++doublings;
    return doublings;
}

// The texture's new pixel data: the converter's block chain, or the loaded pixels when the
// texture is raw or raw storage was asked for. nullopt after the converter's own box.
std::optional<engine::ByteBuffer> NewPixelData(const G1tTextureLayout& layout, const BgraPicture& picture,
                                               bool storeRaw) {
    // Raw storage keeps the loaded BGRA pixels unchanged.
    if (storeRaw) return picture.pixels;
    const int mode = BlockModeOf(layout.kind);
    // The buffer is sized from the picture's sides, the layout's mip count and the block mode
    // before the converter fills it.
    const std::uint64_t chainSize =
        GetDxtChainSize(picture.width, picture.height, static_cast<int>(layout.mipCount), mode);
    std::optional<engine::ByteBuffer> chain = engine::AllocOrWarn(chainSize);
    if (!chain) return std::nullopt;
    if (!ConvertBgraToDds(*chain, picture.pixels, picture.width, picture.height,
                          static_cast<int>(layout.mipCount), mode))
        return std::nullopt;
    return chain;
}

FrameTransferResult ImportTexture(engine::CPackTree& pack, const engine::PackLocator& locator,
                                  const engine::PackNode& node, bool importRaw, FilePrompts& prompts,
                                  FrameTransferMemory& memory) {
    const std::span<const std::uint8_t> current = NodeBytes(node);
    const G1tTextureLayout layout = GetG1tTextureLayout(current, engine::ArchiveByteOrder());
    // A node shorter than its own header's data offset cannot be rebuilt, because the header bytes
    // are copied from it below.
    if (current.size() < layout.dataOffset) {
        ShowFrameMessage(kUnknownPictureDataText);
        return FrameTransferResult::Refused;
    }
    FileDialogRequest request;
    request.filter = Translate(kPictureOpenFilter);
    request.mustExist = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseOpenFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;
    memory.lastPath = platform::Utf8FromPath(*chosen);

    const PictureLoad loaded = LoadPictureFile(*chosen);
    const std::optional<BgraPicture>& picture = loaded.picture;
    if (!picture) {
        ShowPictureLoadFailure(loaded);
        return FrameTransferResult::Refused;
    }
    // Unlike the forced import, the picture must have exactly the texture's width and height.
    if (picture->width != layout.width || picture->height != layout.height) {
        ShowFrameMessage(kPictureSizeMismatchText);
        return FrameTransferResult::Refused;
    }
    // A Raw32 texture is always stored raw, even when raw import was not asked for; its format
    // byte is then left as it is.
    const bool storeRaw = importRaw || layout.kind == TextureKind::Raw32;
    const std::optional<engine::ByteBuffer> pixelData = NewPixelData(layout, *picture, storeRaw);
    if (!pixelData) return FrameTransferResult::Refused;

    // A raw texture has no gap between header and pixels, so the gap of format 0x59 is not kept.
    const bool dropsGap = importRaw && layout.formatCode == kFormat59;
    const std::uint32_t headerSize = dropsGap ? layout.dataOffset - kFormat59Gap : layout.dataOffset;
    // The rebuilt node is the old header, less the gap when it is dropped, followed directly by
    // the new pixel data; the old pixel bytes are discarded.
    engine::ByteBuffer rebuilt(current.begin(), current.begin() + headerSize);
    rebuilt.insert(rebuilt.end(), pixelData->begin(), pixelData->end());
    if (importRaw) rebuilt[kFormatOffset] = kFormatRaw32;
    // The height's exponent goes in the high nibble and the width's in the low one: a 256×128
    // picture gives 7<<4 | 8 = 0x78.
    rebuilt[kSizeOffset] =
        static_cast<std::uint8_t>(Log2Ceiling(picture->height) << 4 | Log2Ceiling(picture->width));
    return pack.ReplaceNodeData(locator, rebuilt) ? FrameTransferResult::Done : FrameTransferResult::Refused;
}

FrameTransferResult ImportSound(engine::CPackTree& pack, const engine::PackLocator& locator,
                                std::uint32_t packNumber, FilePrompts& prompts, FrameTransferMemory& memory) {
    FileDialogRequest request;
    request.filter = Translate(kSoundFilter);
    request.mustExist = true;
    const std::optional<std::filesystem::path> chosen = prompts.ChooseOpenFile(request);
    if (!chosen) return FrameTransferResult::Cancelled;
    memory.lastPath = platform::Utf8FromPath(*chosen);

    const std::optional<std::vector<std::uint8_t>> ogg = platform::ReadWholeFile(*chosen);
    if (!ogg) {
        ShowFrameMessage(kFileUnreadableText);
        return FrameTransferResult::Refused;
    }
    if (ogg->size() < kOggSignature.size() ||
        !std::equal(kOggSignature.begin(), kOggSignature.end(), ogg->begin())) {
        ShowFrameMessage(kNotOggText);
        return FrameTransferResult::Refused;
    }
    const bool flagged = std::find(std::begin(kFlaggedSoundPacks), std::end(kFlaggedSoundPacks),
                                   packNumber) != std::end(kFlaggedSoundPacks);
    // A failed wrap shows the same unreadable-file message as a failed read.
    const std::optional<engine::ByteBuffer> stream = WrapSoundStream(*ogg, flagged ? kFlaggedSoundValue : 0);
    if (!stream) {
        ShowFrameMessage(kFileUnreadableText);
        return FrameTransferResult::Refused;
    }
    return pack.ReplaceNodeData(locator, *stream) ? FrameTransferResult::Done : FrameTransferResult::Refused;
}

}  // namespace

FrameTransferResult ImportFrame(engine::CPackTree& pack, const ShownFrame& shown, bool importRaw,
                                FilePrompts& prompts, FrameTransferMemory& memory) {
    const engine::PackNode* node = ShownFrameNode(pack, shown.frameNumber);
    // Frame numbers start at 1: frame n is located by pack.frames[n - 1], once ShownFrameNode has
    // found a node for it.
    if (node && node->kind == engine::PackNodeKind::Texture)
        return ImportTexture(pack, pack.frames[shown.frameNumber - 1], *node, importRaw, prompts, memory);
    if (node && node->kind == engine::PackNodeKind::Sound)
        return ImportSound(pack, pack.frames[shown.frameNumber - 1], shown.packNumber, prompts, memory);
    ShowFrameMessage(kUnreadableFormatText);
    return FrameTransferResult::Refused;
}

}  // namespace content
