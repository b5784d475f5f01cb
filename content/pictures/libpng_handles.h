#pragma once
// What the PNG reader and writer share around libpng: the read or write structure of one run
// with its info structure, destroyed on every way out, and libpng's errors turned into a jump
// back to the caller's setjmp instead of text on the standard error stream.
#include <png.h>

namespace content {

enum class PngDirection { Read, Write };

template <PngDirection direction>
class PngStructs {
  public:
    PngStructs()
        : png_(direction == PngDirection::Read
                   ? png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)
                   : png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~PngStructs() {
        if (!png_) return;
        if constexpr (direction == PngDirection::Read)
            png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
        else
            png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
    }
    PngStructs(const PngStructs&) = delete;
    PngStructs& operator=(const PngStructs&) = delete;

    bool Created() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    // A damaged file or a failed write is a result, not a message on the terminal.
    [[noreturn]] static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void OnWarning(png_structp, png_const_charp) {}

    png_structp png_;
    png_infop info_;
};

using PngReadStructs = PngStructs<PngDirection::Read>;
using PngWriteStructs = PngStructs<PngDirection::Write>;

}  // namespace content
