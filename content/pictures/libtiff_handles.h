#pragma once
// What the TIFF reader and writer share around libtiff: its messages kept off the standard
// error stream, and owners that release its options and its open files.
#include <tiffio.h>

#include <cstdarg>

namespace content {

// libtiff's errors become our result (the bool behind `failed`) instead of text.
inline int NoteTiffError(TIFF*, void* failed, const char*, const char*, va_list) {
    *static_cast<bool*>(failed) = true;
    return 1;
}

inline int IgnoreTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct FreeTiffOptions {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct CloseTiff {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

}  // namespace content
