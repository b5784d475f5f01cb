// The one place that drives FreeImage: ConvertImageInMemory's encoders and its JPEG decoder.
#include <FreeImage.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include "content/freeimage_pictures.h"
#include "content/mem_stream.h"
#include "content/picture_files.h"
#include "content/tga_image.h"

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

struct CloseMemory {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, Unload>;

// FreeImage only reads through this handle, whatever its signature says.
std::unique_ptr<FIMEMORY, CloseMemory> OpenInput(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<DWORD>::max()) return nullptr;
    return std::unique_ptr<FIMEMORY, CloseMemory>(
        FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
}

// A 32-bit bitmap of the pixels; FreeImage keeps its rows bottom first.
Bitmap BitmapOf(const BgraPicture& picture) {
    return Bitmap(FreeImage_ConvertFromRawBits(
        const_cast<BYTE*>(picture.pixels.data()), static_cast<int>(picture.width),
        static_cast<int>(picture.height), static_cast<int>(picture.width * 4), 32, FI_RGBA_RED_MASK,
        FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE));
}

}  // namespace

std::optional<BgraPicture> DecodeJpegWithFreeImage(std::span<const std::uint8_t> file) {
    std::lock_guard lock(FreeImageMutex());
    EnsureFreeImage();
    const auto input = OpenInput(file);
    if (!input) return std::nullopt;
    Bitmap loaded(FreeImage_LoadFromMemory(FIF_JPEG, input.get(), 0));
    if (!loaded) return std::nullopt;
    const Bitmap bitmap(FreeImage_ConvertTo32Bits(loaded.get()));
    loaded.reset();  // no more than two copies of a large picture at once
    if (!bitmap) return std::nullopt;
    const unsigned width = FreeImage_GetWidth(bitmap.get());
    const unsigned height = FreeImage_GetHeight(bitmap.get());
    if (width == 0 || height == 0) return std::nullopt;
    std::optional<engine::ByteBuffer> pixels = engine::CallocOrWarn(BgraByteCount(width, height));
    if (!pixels) return std::nullopt;
    const std::size_t rowBytes = std::size_t{width} * 4;
    for (unsigned y = 0; y < height; ++y)
        std::copy_n(FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y)), rowBytes,
                    pixels->data() + y * rowBytes);
    return BgraPicture{std::move(*pixels), width, height};
}

std::optional<engine::ByteBuffer> ConvertImageInMemory(std::span<const std::uint8_t> image,
                                                       std::string_view targetExtension) {
    // The input is decoded by the checked readers; FreeImage only encodes.
    const std::optional<BgraPicture> picture = DecodePictureFile(image).picture;
    if (!picture || picture->width > tga_header::kMaxSide || picture->height > tga_header::kMaxSide)
        return std::nullopt;
    const std::string targetName = "1." + std::string(targetExtension);

    std::lock_guard lock(FreeImageMutex());
    EnsureFreeImage();
    const FREE_IMAGE_FORMAT targetFormat = FreeImage_GetFIFFromFilename(targetName.c_str());
    if (targetFormat == FIF_UNKNOWN) return std::nullopt;
    const Bitmap bitmap = BitmapOf(*picture);
    if (!bitmap) return std::nullopt;
    FreeImageIO io{MemStreamRead, MemStreamWrite, MemStreamSeek, MemStreamTell};
    MemStream output;
    if (!FreeImage_SaveToHandle(targetFormat, bitmap.get(), &io, &output, 0) || output.size == 0)
        return std::nullopt;
    output.data.resize(static_cast<std::size_t>(output.size));
    return std::move(output.data);
}

}  // namespace content
