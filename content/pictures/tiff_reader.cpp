#include "content/pictures/tiff_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/pictures/libtiff_handles.h"
#include "content/pictures/picture_limits.h"
#include "content/pictures/picture_orientation.h"

namespace content {
namespace {

using namespace std::string_view_literals;

// Classic TIFF and BigTIFF, in both byte orders.
constexpr std::array kSignatures = {"II*\0"sv, "MM\0*"sv, "II+\0"sv, "MM\0+"sv};
// No single buffer of libtiff's own (a strip, a tile, a tag's values) may be larger.
constexpr tmsize_t kMaxLibtiffAllocation = tmsize_t{1} << 28;

// The file's bytes as libtiff reads them, through the client procedures below.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::uint64_t position = 0;
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t ReadFromMemory(thandle_t handle, void* buffer, tmsize_t count) {
    MemoryFile& file = FileOf(handle);
    if (count < 0) return -1;
    const std::uint64_t left = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
    const std::uint64_t taken = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), left);
    if (taken > 0) std::memcpy(buffer, file.bytes.data() + file.position, taken);
    file.position += taken;
    return static_cast<tmsize_t>(taken);
}

tmsize_t RefuseWrite(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekInMemory(thandle_t handle, toff_t offset, int origin) {
    MemoryFile& file = FileOf(handle);
    const std::uint64_t base = origin == SEEK_CUR   ? file.position
                               : origin == SEEK_END ? file.bytes.size()
                                                    : 0;
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    file.position = base + offset;
    return file.position;
}

int CloseMemory(thandle_t) { return 0; }
toff_t SizeOfMemory(thandle_t handle) { return FileOf(handle).bytes.size(); }

// libtiff reads strips straight from the "mapped" bytes; a file opened for reading is never
// written through its mapping.
int MapMemory(thandle_t handle, void** base, toff_t* size) {
    MemoryFile& file = FileOf(handle);
    *base = const_cast<std::uint8_t*>(file.bytes.data());
    *size = file.bytes.size();
    return 1;
}

void UnmapMemory(thandle_t, void*, toff_t) {}

struct EndRgbaImage {
    void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// How many decoded bytes one stored byte gives at most, by compression scheme; 0 for schemes
// bound only by the picture limits (fax codes give a blank row in a few bits). Schemes libtiff
// cannot decode are refused before this is asked.
std::uint64_t MaxExpansion(std::uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE:
            return 1;
        case COMPRESSION_PACKBITS:
            return 64;
        case COMPRESSION_DEFLATE:
        case COMPRESSION_ADOBE_DEFLATE:
            return 1032;
        case COMPRESSION_LZW:
            return 2731;  // a 12-bit code stands for at most 4096 bytes
        case COMPRESSION_JPEG:
            return 4096;
        default:
            return 0;
    }
}

struct TiffForm {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t photometric = 0;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
};

TiffForm FormOf(TIFF* tiff) {
    TiffForm form;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &form.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &form.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &form.bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &form.samplesPerPixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &form.sampleFormat);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &form.photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &form.compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &form.orientation);
    return form;
}

bool FitsTheFile(const TiffForm& form, std::uint64_t fileSize) {
    const std::uint64_t expansion = MaxExpansion(form.compression);
    if (expansion == 0) return true;
    const std::uint64_t bitsPerPixel = std::uint64_t{form.bitsPerSample} * form.samplesPerPixel;
    const std::uint64_t rowBytes = (form.width * bitsPerPixel + 7) / 8;
    return rowBytes * form.height <= fileSize * expansion;
}

std::string FormName(const TiffForm& form) {
    const bool floating = form.sampleFormat == SAMPLEFORMAT_IEEEFP;
    return "TIFF (photometric " + std::to_string(form.photometric) + ", " +
           std::to_string(form.samplesPerPixel) + " samples of " + std::to_string(form.bitsPerSample) +
           (floating ? "-bit floating point)" : " bits)");
}

std::string CompressionName(const TiffForm& form) {
    return "TIFF (compression " + std::to_string(form.compression) + ")";
}

// libtiff premultiplies unassociated alpha on the way to RGBA: marked as associated, the stored
// values come through as they are. Tells whether the file's alpha really is associated.
bool PassAlphaThrough(TIFF* tiff) {
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) || count == 0) return false;
    if (kinds[0] != EXTRASAMPLE_UNASSALPHA) return kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    std::vector<std::uint16_t> passed(kinds, kinds + count);
    passed[0] = EXTRASAMPLE_ASSOCALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, count, passed.data());
    return false;
}

// libtiff's raster holds one 32-bit word per pixel, red in its low byte; ours is B, G, R, A.
void RasterToBgra(engine::ByteBuffer& pixels, bool premultiplied) {
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        std::uint32_t word;
        std::memcpy(&word, pixels.data() + at, 4);
        const unsigned alpha = TIFFGetA(word);
        std::array<unsigned, 3> bgr = {TIFFGetB(word), TIFFGetG(word), TIFFGetR(word)};
        if (premultiplied && alpha > 0 && alpha < 255)
            for (unsigned& channel : bgr) channel = std::min(255u, (channel * 255 + alpha / 2) / alpha);
        for (std::size_t channel = 0; channel < 3; ++channel)
            pixels[at + channel] = static_cast<std::uint8_t>(bgr[channel]);
        pixels[at + 3] = static_cast<std::uint8_t>(alpha);
    }
}

// The picture into `raster` (width x height words) in its stored order, row 0 first. libtiff
// only mirrors, never swaps the sides that orientations 5 to 8 swap; told the file is stored
// top-left, it leaves every turn to us.
bool ReadStoredOrder(TIFF* tiff, const TiffForm& form, std::uint32_t* raster) {
    TIFFRGBAImage image{};
    std::array<char, 1024> reason{};
    if (!TIFFRGBAImageBegin(&image, tiff, 1, reason.data())) return false;
    const std::unique_ptr<TIFFRGBAImage, EndRgbaImage> end(&image);
    image.orientation = ORIENTATION_TOPLEFT;
    image.req_orientation = ORIENTATION_TOPLEFT;
    return TIFFRGBAImageGet(&image, raster, form.width, form.height) != 0;
}

}  // namespace

bool LooksLikeTiff(std::span<const std::uint8_t> file) {
    return std::any_of(kSignatures.begin(), kSignatures.end(), [&](std::string_view signature) {
        return file.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), file.begin(),
                          [](char expected, std::uint8_t actual) {
                              return static_cast<std::uint8_t>(expected) == actual;
                          });
    });
}

PictureLoad DecodeTiff(std::span<const std::uint8_t> file) {
    bool failed = false;
    const std::unique_ptr<TIFFOpenOptions, FreeTiffOptions> options(TIFFOpenOptionsAlloc());
    if (!options) return {};
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxLibtiffAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), NoteTiffError, &failed);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreTiffWarning, nullptr);
    MemoryFile memory{file};
    const std::unique_ptr<TIFF, CloseTiff> tiff(
        TIFFClientOpenExt("picture", "r", &memory, ReadFromMemory, RefuseWrite, SeekInMemory, CloseMemory,
                          SizeOfMemory, MapMemory, UnmapMemory, options.get()));
    if (!tiff || failed) return {};
    const TiffForm form = FormOf(tiff.get());
    // An unknown scheme fails only when its first strip is decoded, long after the raster exists.
    if (!TIFFIsCODECConfigured(form.compression)) return {std::nullopt, CompressionName(form)};
    if (!picture_readers::SidesWithinLimits(form.width, form.height) || !FitsTheFile(form, file.size()))
        return {};
    std::array<char, 1024> reason{};
    if (!TIFFRGBAImageOK(tiff.get(), reason.data())) return {std::nullopt, FormName(form)};

    const bool premultiplied = PassAlphaThrough(tiff.get());
    engine::Expected<engine::ByteBuffer> pixels =
        engine::AllocateBuffer(BgraByteCount(form.width, form.height));
    if (!pixels) return {std::nullopt, {}, pixels.Error()};
    // The raster's words live in the byte buffer, which operator new aligns for any of them.
    auto* raster = reinterpret_cast<std::uint32_t*>(pixels->data());
    if (!ReadStoredOrder(tiff.get(), form, raster) || failed) return {};
    RasterToBgra(*pixels, premultiplied);
    engine::Expected<BgraPicture> shown =
        ShowInOrientation(BgraPicture{std::move(*pixels), form.width, form.height}, form.orientation);
    if (!shown) return {std::nullopt, {}, shown.Error()};
    return {std::move(*shown), {}};
}

}  // namespace content
