// Moving between packs and frames. A pack that holds edits is written to its temporary pack
// before the view leaves it; when that fails the view stays, so the edits are kept.
#include "workbench/core/view_navigation.h"

#include <limits>

#include "content/failure_boxes.h"
#include "content/temp_pack_writer.h"
#include "workbench/core/quarnel_view_core.h"
#include "workbench/core/translate.h"
#include "workbench/core/workbench_globals.h"

namespace workbench {

// Skips blanks (space and tab through carriage return), takes one sign, then reads digits. The
// magnitude is capped at 2^31 as it grows, so the 64-bit sum never overflows. For example, "
// -2147483649" caps at 2147483648 and negates to the 32-bit minimum, "99999999999" ends at
// 2147483647, and "abc" gives 0.
std::int32_t ReadNumber(std::string_view text) {
    std::size_t at = 0;
    const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (at < text.size() && isBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        magnitude = std::min(kLimit, magnitude * 10 + (text[at] - '0'));
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

// Negative numbers turn into huge unsigned values through the cast, so with a maximum of 12, -5
// gives 12, 0 gives 1 and 7 gives 7. Callers check for a count of 0 first: with a maximum of 0,
// any nonzero number would give 0.
std::uint32_t ClampNumber(std::int32_t number, std::uint32_t maximum) {
    const auto value = static_cast<std::uint32_t>(number);
    if (value == 0) return 1;
    return value > maximum ? maximum : value;
}

// Only a pack whose root is marked modified is written. The failures the write collected are shown
// before the outcome is mapped, and every result other than Written counts as Failed.
CQuarnelView::PackWrite CQuarnelView::WriteModifiedPack() {
    if (!m_archive.curPack.root.modified) return PackWrite::NotNeeded;
    const engine::Reported<content::TempPackWrite> write = content::WritePackToTempPack(
        m_archive.curPack, m_archive.strDataFileName, m_archive.strDataFilePath, m_archive.nCurPack);
    content::ShowFailures(write.failures);
    return write == content::TempPackWrite::Written ? PackWrite::Written : PackWrite::Failed;
}

// The new pack number is stored only after the write succeeds. On failure, nCurPack and the loaded
// pack stay as they were.
void CQuarnelView::MoveToPack(std::uint32_t pack) {
    if (WriteModifiedPack() == PackWrite::Failed) return;
    m_archive.nCurPack = pack;
    LoadCurrentPack();
}

void CQuarnelView::NextPack() {
    // At the last pack nothing happens. With no packs, nCurPack is 0 and is not below the count
    // either.
    if (m_archive.nCurPack >= m_archive.nPackCount) return;
    MoveToPack(m_archive.nCurPack + 1);
}

void CQuarnelView::PrevPack() {
    // A current pack of 0 or 1 stops here, so the unsigned subtraction never wraps.
    if (m_archive.nCurPack <= 1) return;
    MoveToPack(m_archive.nCurPack - 1);
}

void CQuarnelView::FirstPack() {
    if (m_archive.nPackCount == 0 || m_archive.nCurPack == 1) return;
    MoveToPack(1);
}

void CQuarnelView::LastPack() {
    if (m_archive.nPackCount == 0 || m_archive.nCurPack == m_archive.nPackCount) return;
    MoveToPack(m_archive.nPackCount);
}

// The write happens before the prompt. A typed number loads the clamped pack directly, even when
// it is the same pack, without a second write.
void CQuarnelView::GoToPack() {
    if (m_archive.nPackCount == 0) return;
    const PackWrite write = WriteModifiedPack();
    if (write == PackWrite::Failed) return;
    const std::optional<std::string> typed = m_peers.numberPrompt.AskNumber();
    if (!typed) {
        // The written pack gave up its bytes, so it is read back and shows the same frame.
        if (write == PackWrite::Written) ReloadShowingFrame(m_archive.nCurFrame);
        return;
    }
    m_strNumberInput = *typed;
    m_archive.nCurPack = ClampNumber(ReadNumber(m_strNumberInput), m_archive.nPackCount);
    LoadCurrentPack();
}

// The frame LoadCurrentPack left stays when the requested frame is 0 or beyond the reloaded frame
// count.
void CQuarnelView::ReloadShowingFrame(std::uint32_t frame) {
    LoadCurrentPack();
    if (frame == 0 || frame > m_archive.nFrameCount) return;
    m_archive.nCurFrame = frame;
    ShowCurrentFrame();
}

void CQuarnelView::NextFrame() {
    if (m_archive.nFrameCount == 0) return;
    // Stops at the last frame; it does not wrap to the first.
    if (m_archive.nCurFrame < m_archive.nFrameCount) {
        m_archive.nCurFrame = m_archive.nCurFrame + 1;
        ShowCurrentFrame();
    }
}

void CQuarnelView::PrevFrame() {
    if (m_archive.nFrameCount == 0) return;
    if (m_archive.nCurFrame >= 2) {
        m_archive.nCurFrame = m_archive.nCurFrame - 1;
        ShowCurrentFrame();
    }
}

// The typed text is stored even when the pack has no frames. The frame is then clamped to
// 1..nFrameCount.
void CQuarnelView::GoToFrame() {
    const std::optional<std::string> typed = m_peers.numberPrompt.AskNumber();
    if (!typed) return;
    m_strNumberInput = *typed;
    if (m_archive.nFrameCount == 0) return;
    m_archive.nCurFrame = ClampNumber(ReadNumber(m_strNumberInput), m_archive.nFrameCount);
    ShowCurrentFrame();
}

}  // namespace workbench
