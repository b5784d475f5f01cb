// Showing the current frame: a texture as its decoded picture, a sound as the sound picture
// while it plays once.
#include <algorithm>
#include <limits>

#include "content/failure_boxes.h"
#include "content/sounds/ogg_to_wave.h"
#include "content/sounds/sound_stream.h"
#include "content/textures/texture_decode.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "resources/pictures/pictures.h"
#include "workbench/core/quarnel_view_core.h"
#include "workbench/core/translate.h"
#include "workbench/core/view_captions.h"
#include "workbench/core/view_texts.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {
namespace {

// The fixed size of the picture shown while a sound plays.
constexpr std::uint32_t kSoundPictureWidth = 480;
constexpr std::uint32_t kSoundPictureHeight = 270;
// The largest picture the window can hold.
constexpr std::uint64_t kMaxPictureBytes = std::numeric_limits<std::int32_t>::max();

// Both scratch names are reused, so each sound overwrites the files of the one before it.
std::filesystem::path ScratchFile(const char* name) {
    return platform::PathFromUtf8(g_strExeDir) / "Plugins" / name;
}

// Creates or empties the file and writes `bytes`; false after the file-error box.
bool WriteScratchFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // Makes the Plugins folder first, so the open does not fail only because that folder is
    // missing; a failed open still ends in the file-error box.
    platform::CreateFolders(path.parent_path());
    std::optional<platform::File> file = platform::File::Open(path, platform::FileAccess::CreateEmpty);
    if (!file || !file->WriteAt(0, bytes)) {
        ShowFileError(path);
        return false;
    }
    return true;
}

// A picture of width x height for the display, or nullptr after the allocation-failure box.
std::shared_ptr<DisplayPicture> TakePicture(PictureBuffers& buffers, std::uint32_t width,
                                            std::uint32_t height) {
    // A failed Take carries its own error, shown as a box; the nullptr then lets the caller show
    // the failure text.
    engine::Expected<std::shared_ptr<DisplayPicture>> picture = buffers.Take(width, height);
    if (picture) return std::move(*picture);
    content::ShowFailure(picture.Error());
    return nullptr;
}

}  // namespace

// Frames are numbered from 1, so an nCurFrame of 0 or past the end of frames leaves node null and
// shows the failure text without the unknown-type warning.
void CQuarnelView::ShowCurrentFrame() {
    ClearPicture();
    const std::uint32_t frame = m_archive.nCurFrame;
    engine::PackNode* node = nullptr;
    // Resolve may still return null for a listed frame, and that also ends in the failure text.
    if (frame >= 1 && frame <= m_archive.curPack.frames.size())
        node = m_archive.curPack.Resolve(m_archive.curPack.frames[frame - 1]);
    const bool known = node != nullptr && (node->kind == engine::PackNodeKind::Texture ||
                                           node->kind == engine::PackNodeKind::Sound);
    if (node != nullptr && !known)
        content::ShowWarning(Translate("未知的数据类型!"), {}, content::TextForm::AsItStands);
    // The caption is updated before either outcome, so it follows the current frame even when the
    // picture fails.
    UpdateCaption();
    if (!known) {
        ShowFrameFailure();
        return;
    }
    // Only the bytes that are both announced by size and actually held are used: a size of 100
    // with 60 stored bytes gives a 60-byte span.
    const std::span<const std::uint8_t> data(node->data.data(),
                                             std::min<std::size_t>(node->size, node->data.size()));
    if (node->kind == engine::PackNodeKind::Texture) {
        ShowTexture(data);
    } else {
        ShowSoundPicture();
        PlaySound(data);
    }
}

void CQuarnelView::ShowTexture(std::span<const std::uint8_t> textureData) {
    const content::G1tTextureLayout layout =
        content::GetG1tTextureLayout(textureData, m_archive.curPack.order);
    // The full size is checked before fitting, so a texture whose BGRA byte count passes
    // kMaxPictureBytes fails without any picture being taken.
    if (content::BgraByteCount(layout.width, layout.height) > kMaxPictureBytes) {
        ShowFrameFailure();
        return;
    }
    // Fitting can fail even after the size check passed; its error box is shown, and then the
    // failure text.
    const engine::Expected<content::G1tTextureLayout> fitting =
        content::FittingTextureLayout(textureData, m_archive.curPack.order);
    if (!fitting) content::ShowFailure(fitting.Error());
    std::shared_ptr<DisplayPicture> picture =
        fitting ? TakePicture(m_pictureBuffers, fitting->width, fitting->height) : nullptr;
    if (!picture) {
        ShowFrameFailure();
        return;
    }
    // Straight into the picture the display will draw, opaque as it is drawn.
    content::DecodeTopLevel(picture->bgra, textureData, *fitting, content::DecodedAlpha::Opaque);
    // The status text is the width and height of the decoded picture.
    ShowPicture(std::move(picture), FormatPictureSize(fitting->width, fitting->height));
}

void CQuarnelView::ShowSoundPicture() {
    std::shared_ptr<DisplayPicture> picture =
        TakePicture(m_pictureBuffers, kSoundPictureWidth, kSoundPictureHeight);
    if (!picture) {
        ShowFrameFailure();
        return;
    }
    std::fill(picture->bgra.begin(), picture->bgra.end(), std::uint8_t{0});  // the memory of an older picture
    resources::pictures::PaintSoundPicture(kSoundPictureWidth, kSoundPictureHeight, picture->bgra);
    // Painted, then made opaque, so the sound picture draws the same way a texture does.
    content::MakeOpaque(picture->bgra);
    ShowPicture(std::move(picture), SoundNoticeText());
}

// Width and height are read before the move, because `picture` is empty afterwards.
void CQuarnelView::ShowPicture(std::shared_ptr<DisplayPicture> picture, const std::string& statusText) {
    const std::uint32_t width = picture->width;
    const std::uint32_t height = picture->height;
    m_picture = std::move(picture);
    m_nImgWidth = width;
    m_nImgHeight = height;
    // The scroll size follows the picture, so all of a large texture can be scrolled into view.
    m_peers.display.SetScrollSize(width, height);
    g_strStatusText = statusText;
    m_peers.display.SetStatusText(g_strStatusText);
    // The ready flag is raised only after the picture, size and text are in place, and then
    // Repaint draws them.
    m_bImageReady = true;
    Repaint();
}

// Unwraps the OGG data from the frame, writes it to a scratch file, decodes that to WAVE, writes
// the WAVE file and plays it once.
void CQuarnelView::PlaySound(std::span<const std::uint8_t> stream) {
    // The player may hold the WAVE file open, so it lets go before the file is rewritten.
    m_peers.player.Stop();
    const engine::Expected<engine::ByteBuffer> ogg = content::UnwrapSoundStream(stream);
    // On a failed unwrap the player stays stopped and no scratch file is touched.
    if (!ogg) return content::ShowFailure(ogg.Error());
    const std::filesystem::path oggFile = ScratchFile("temp.ogg");
    const std::filesystem::path waveFile = ScratchFile("temp.wav");
    if (!WriteScratchFile(oggFile, *ogg)) return;
    const content::WaveDecode decoded = content::DecodeOggToWave(oggFile);
    content::ShowFailures(decoded.failures);
    const std::optional<engine::ByteBuffer>& wave = decoded.result;
    // The WAVE file is rewritten even when decoding failed, empty then, so it never still holds
    // the previous sound.
    if (!WriteScratchFile(waveFile,
                          wave ? std::span<const std::uint8_t>(*wave) : std::span<const std::uint8_t>()))
        return;
    // A stream that does not decode is not played: there is nothing to hear.
    if (wave) m_peers.player.PlayOnce(waveFile);
}

// With the picture cleared and the ready flag down, the display draws only the failure status
// text.
void CQuarnelView::ShowFrameFailure() {
    ClearPicture();
    g_strStatusText = PictureFailedText();
    m_peers.display.SetStatusText(g_strStatusText);
    m_bImageReady = false;
    Repaint();
}

}  // namespace workbench
