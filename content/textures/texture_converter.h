#pragma once
// Re-encoding pixels into DXT block data through the outside texture converter ("texconv" in
// the program folder's Plugins): the picture goes out as "NERIL_temp.bmp", the block data of the
// whole mip chain comes back in "NERIL_temp.dds", both in the program folder.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "engine/failure.h"

namespace platform {
class ToolRunner;
}

namespace content {

// Shown for every failed conversion in the engine's "Warning!" box; never translated.
inline constexpr std::string_view kConverterTimeoutText = "BMP转换DDS发生超时错误！";
inline constexpr std::chrono::milliseconds kConverterTimeLimit{30000};

inline constexpr std::string_view kConverterBmpName = "NERIL_temp.bmp";
inline constexpr std::string_view kConverterDdsName = "NERIL_temp.dds";

// Where the converter is looked for.
std::filesystem::path TextureConverterPath();

// Fills the first GetDxtChainSize(W, H, mipCount, mode) bytes of `destination` with the
// converter's block data. Mode 1 writes a 32-bit BMP and asks for DXT1, mode 2 a 24-bit BMP
// (alpha dropped) and DXT1, mode 5 a 32-bit BMP and DXT5. Done only when the converter ended
// in time with success and its DDS holds the whole chain; otherwise it gives the time-out
// failure for its caller to show (after the allocation failure, when memory for the BMP's rows
// ran out), and `destination` is untouched (but for a read of the DDS that
// fails midway: its bytes are then not to be used). The BMP is written from `pixels` as they are and the
// chain is read straight into `destination`, so no copy of the picture or the chain is held meanwhile. Both
// working files are gone afterwards. One conversion runs at a time, since the working files
// have fixed names.
engine::Outcome ConvertBgraToDds(std::span<std::uint8_t> destination, std::span<const std::uint8_t> pixels,
                                 std::uint32_t width, std::uint32_t height, int mipCount, int mode);

// While one lives on a thread, that thread's conversions give their failure the first time only
// (later ones fail without a box to show): a batch lists each picture that was not converted, and
// a converter that is missing or hangs would otherwise raise one box per picture.
class ConverterFailureShownOnce {
  public:
    ConverterFailureShownOnce();
    ~ConverterFailureShownOnce();
    ConverterFailureShownOnce(const ConverterFailureShownOnce&) = delete;
    ConverterFailureShownOnce& operator=(const ConverterFailureShownOnce&) = delete;
};

// Tests: a shorter limit, and a runner of their own; nullopt and nullptr restore the defaults.
void SetConverterTimeLimitForTests(std::optional<std::chrono::milliseconds> limit);
void SetConverterRunnerForTests(platform::ToolRunner* runner);

}  // namespace content
