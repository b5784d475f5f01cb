#include "workbench/core/picture_buffers.h"

#include <algorithm>

#include "content/pictures/bgra_picture.h"
#include "engine/alloc_or_warn.h"

namespace workbench {
namespace {

// The one shown and the one before it: enough to go back and forth without new memory.
constexpr std::size_t kKeptPictures = 2;

// Nobody but the keeper holds it: the display has let go.
bool IsFree(const std::shared_ptr<DisplayPicture>& picture) { return picture.use_count() == 1; }

}  // namespace

engine::Expected<std::shared_ptr<DisplayPicture>> PictureBuffers::Take(std::uint32_t width,
                                                                       std::uint32_t height) {
    const std::uint64_t bytes = content::BgraByteCount(width, height);
    const auto reusable = std::find_if(m_released.begin(), m_released.end(), [bytes](const auto& picture) {
        return IsFree(picture) && picture->bgra.capacity() >= bytes;
    });
    if (reusable != m_released.end()) {
        std::shared_ptr<DisplayPicture> picture = std::move(*reusable);
        m_released.erase(reusable);
        picture->width = width;
        picture->height = height;
        picture->bgra.resize(static_cast<std::size_t>(bytes));
        return picture;
    }
    // None fits: the free ones give their memory back before more is asked for.
    std::erase_if(m_released, IsFree);
    engine::Expected<engine::ByteBuffer> pixels = engine::AllocateBuffer(bytes);
    if (!pixels) return pixels.Error();
    return std::make_shared<DisplayPicture>(DisplayPicture{width, height, std::move(*pixels)});
}

void PictureBuffers::Release(std::shared_ptr<DisplayPicture> picture) {
    if (!picture) return;
    m_released.push_back(std::move(picture));
    if (m_released.size() > kKeptPictures) m_released.erase(m_released.begin());
}

}  // namespace workbench
