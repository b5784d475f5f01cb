// ConvertImageInMemory, the one place that drives FreeImage.
#include <FreeImage.h>

#include <limits>
#include <memory>
#include <mutex>
#include <string>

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

}  // namespace

std::optional<engine::ByteBuffer> ConvertImageInMemory(std::span<const std::uint8_t> image,
                                                       std::string_view targetExtension) {
    if (image.empty() || image.size() > std::numeric_limits<DWORD>::max()) return std::nullopt;
    const std::string targetName = "1." + std::string(targetExtension);

    std::lock_guard lock(FreeImageMutex());
    EnsureFreeImage();
    // FreeImage only reads through this handle, whatever its signature says.
    const std::unique_ptr<FIMEMORY, CloseMemory> input(
        FreeImage_OpenMemory(const_cast<BYTE*>(image.data()), static_cast<DWORD>(image.size())));
    if (!input) return std::nullopt;
    const FREE_IMAGE_FORMAT sourceFormat = FreeImage_GetFileTypeFromMemory(input.get(), 0);
    if (sourceFormat == FIF_UNKNOWN) return std::nullopt;
    const std::unique_ptr<FIBITMAP, Unload> bitmap(FreeImage_LoadFromMemory(sourceFormat, input.get(), 0));
    if (!bitmap) return std::nullopt;
    const unsigned width = FreeImage_GetWidth(bitmap.get());
    const unsigned height = FreeImage_GetHeight(bitmap.get());
    if (width == 0 || height == 0 || width > tga_header::kMaxSide || height > tga_header::kMaxSide)
        return std::nullopt;

    const FREE_IMAGE_FORMAT targetFormat = FreeImage_GetFIFFromFilename(targetName.c_str());
    if (targetFormat == FIF_UNKNOWN) return std::nullopt;
    FreeImageIO io{MemStreamRead, MemStreamWrite, MemStreamSeek, MemStreamTell};
    MemStream output;
    if (!FreeImage_SaveToHandle(targetFormat, bitmap.get(), &io, &output, 0) || output.size == 0)
        return std::nullopt;
    output.data.resize(static_cast<std::size_t>(output.size));
    return std::move(output.data);
}

}  // namespace content
