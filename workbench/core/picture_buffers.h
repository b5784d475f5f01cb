#pragma once
// The memory of the pictures the preview shows, kept from picture to picture: a 4096 x 4096
// texture is 64 MiB of pixels, and fresh memory of that size costs more to map than the whole
// decode. A picture handed to the display is never changed while the display holds it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/failure.h"
#include "workbench/core/preview_peers.h"

namespace workbench {

class PictureBuffers {
  public:
    // A picture of width x height, its bytes to be overwritten whole: the memory of a released
    // picture the display has let go of when one is big enough, else new memory; the allocation
    // failure, for the preview to show, when new memory cannot be had.
    engine::Expected<std::shared_ptr<DisplayPicture>> Take(std::uint32_t width, std::uint32_t height);
    // A picture the view no longer shows; the display may still draw it until it is told of
    // the next one.
    void Release(std::shared_ptr<DisplayPicture> picture);

  private:
    std::vector<std::shared_ptr<DisplayPicture>> m_released;  // oldest first
};

}  // namespace workbench
