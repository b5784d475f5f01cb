// The one place that drives FreeImage, which only encodes: ConvertImageInMemory's writers.
#include <FreeImage.h>

#include <memory>
#include <mutex>
#include <string>

#include "content/pictures/mem_stream.h"
#include "content/pictures/picture_files.h"
#include "content/pictures/tga_image.h"

namespace content {
namespace {

// FreeImage's plugin list is set up once for the process; its conversions run one at a time,
// since the UI thread and the batch worker both convert.
std::mutex& FreeImageMutex() {
    static std::mutex mutex;
    return mutex;
}

struct FreeImageSession {
    FreeImageSession() { FreeImage_Initialise(TRUE); }
    ~FreeImageSession() { FreeImage_DeInitialise(); }
};

void EnsureFreeImage() { static FreeImageSession session; }

struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, Unload>;

// A 32-bit bitmap of the pixels; FreeImage keeps its rows bottom first.
Bitmap BitmapOf(const BgraPicture& picture) {
    return Bitmap(FreeImage_ConvertFromRawBits(
        const_cast<BYTE*>(picture.pixels.data()), static_cast<int>(picture.width),
        static_cast<int>(picture.height), static_cast<int>(picture.width * 4), 32, FI_RGBA_RED_MASK,
        FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE));
}

}  // namespace

engine::ReportedBytes ConvertImageInMemory(std::span<const std::uint8_t> image,
                                           std::string_view targetExtension) {
    // The input is decoded by the checked readers; FreeImage only encodes.
    const PictureLoad decoded = DecodePictureFile(image);
    if (decoded.failure) return {std::nullopt, {*decoded.failure}};
    const std::optional<BgraPicture>& picture = decoded.picture;
    if (!picture || picture->width > tga_header::kMaxSide || picture->height > tga_header::kMaxSide)
        return {};
    const std::string targetName = "1." + std::string(targetExtension);

    std::lock_guard lock(FreeImageMutex());
    EnsureFreeImage();
    const FREE_IMAGE_FORMAT targetFormat = FreeImage_GetFIFFromFilename(targetName.c_str());
    if (targetFormat == FIF_UNKNOWN) return {};
    const Bitmap bitmap = BitmapOf(*picture);
    if (!bitmap) return {};
    FreeImageIO io{MemStreamRead, MemStreamWrite, MemStreamSeek, MemStreamTell};
    MemStream output;
    if (!FreeImage_SaveToHandle(targetFormat, bitmap.get(), &io, &output, 0) || output.size == 0) return {};
    output.data.resize(static_cast<std::size_t>(output.size));
    return {std::move(output.data), {}};
}

}  // namespace content
