#pragma once
// libjpeg's error manager as the JPEG reader and writer use it: a fatal error jumps back to
// Guarded instead of ending the process, and no message reaches the terminal.
#include <csetjmp>

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

namespace content {

// The manager comes first, so that libjpeg's pointer to it is a pointer to the whole.
struct LibjpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
    bool dataEndedEarly;  // the reader's note that the entropy data stopped early
};

inline LibjpegErrors& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<LibjpegErrors*>(info->err); }

// libjpeg's fatal errors must not return, and a C++ exception must not unwind its C frames: the
// jump lands in Guarded, across libjpeg's frames and lambdas that own nothing.
[[noreturn]] inline void EscapeFromLibjpeg(j_common_ptr info) { std::longjmp(ErrorsOf(info).escape, 1); }

inline void SayNothing(j_common_ptr) {}
inline void IgnoreLibjpegMessage(j_common_ptr, int) {}

// `errors` set up to escape on a fatal error and keep quiet otherwise; returns its manager.
inline jpeg_error_mgr* QuietLibjpegErrors(LibjpegErrors& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = EscapeFromLibjpeg;
    errors.manager.emit_message = IgnoreLibjpegMessage;
    errors.manager.output_message = SayNothing;
    errors.dataEndedEarly = false;
    return manager;
}

// Runs `step`, whose only work is calls into libjpeg over state with nothing to destroy, and
// tells whether it finished without a fatal error.
template <typename Step>
bool Guarded(LibjpegErrors& errors, const Step& step) {
    if (setjmp(errors.escape) != 0) return false;
    step();
    return true;
}

}  // namespace content
