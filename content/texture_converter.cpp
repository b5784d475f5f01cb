/*
 * Converts BGRA pixels into a DXT mip chain by running the texconv tool from the Plugins folder.
 * The pixels are written as a BMP in the program folder, and the tool is run with a time limit.
 * Its DDS output is read back, its header is checked, and chainSize bytes of its data are copied
 * out. One mutex serializes conversions because the working files have fixed names. A failure box
 * is shown at most once per thread while a ConverterFailureShownOnce object is alive. The test
 * setters replace the time limit and the tool runner.
 */
#include "content/texture_converter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "content/bgra_picture.h"
#include "content/bmp_writer.h"
#include "content/dxt_chain.h"
#include "engine/path_utils.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_sink.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "platform/tool_runner.h"

namespace content {
namespace {

// The DDS data starts after the 4-byte magic and the 124-byte header; the fourCC sits at byte 84
// of the file.
constexpr std::size_t kDdsDataOffset = 128;
constexpr std::size_t kDdsHeaderSizeOffset = 4;
constexpr std::uint32_t kDdsHeaderSize = 124;
constexpr std::size_t kDdsFourCcOffset = 84;

// Guards the fixed-name working files in the program folder, which two conversions at once would
// overwrite.
std::mutex g_conversionMutex;
// Atomic, so a test can change the limit while another thread reads it.
std::atomic<std::int64_t> g_timeLimitMs{kConverterTimeLimit.count()};
std::atomic<platform::ToolRunner*> g_runner{nullptr};
// Nesting depth of ConverterFailureShownOnce scopes on this thread; t_failureShown records whether
// a box has appeared in the outermost one.
thread_local int t_shownOnceScopes = 0;
thread_local bool t_failureShown = false;

platform::ToolRunner& Runner() {
    platform::ToolRunner* runner = g_runner.load();
    // With no test runner set, the system's runner is used.
    return runner ? *runner : platform::SystemToolRunner();
}

std::filesystem::path WorkingFile(std::string_view name) {
    return platform::PathFromUtf8(engine::GetExeFolderWithSlash() + std::string(name));
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The top byte is widened to 32 bits before the shift by 24. The lower three bytes, promoted
    // to int, shift into bits that fit.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// A DDS of the asked block format whose data holds at least `chainSize` bytes.
bool HoldsChain(const std::vector<std::uint8_t>& dds, std::string_view fourCc, std::uint64_t chainSize) {
    // Subtracting after the size check keeps the difference from wrapping. A file of at least 128
    // bytes also holds the magic and the fourCC at bytes 84 to 87.
    if (dds.size() < kDdsDataOffset || dds.size() - kDdsDataOffset < chainSize) return false;
    // Only the 4 magic characters are compared, not the literal's terminating zero.
    return std::equal(dds.begin(), dds.begin() + 4, "DDS ") &&
           U32At(dds, kDdsHeaderSizeOffset) == kDdsHeaderSize &&
           std::equal(fourCc.begin(), fourCc.end(), dds.begin() + kDdsFourCcOffset);
}

bool WriteConverterInput(const std::filesystem::path& bmp, std::span<const std::uint8_t> pixels,
                         std::uint32_t width, std::uint32_t height, int mode) {
    // Mode 2 is opaque, so its input loses the alpha channel and goes out as a 24-bit BMP; modes 1
    // and 5 keep 32 bits.
    if (mode != 2) return WriteBmpFile(pixels, width, height, bmp, 32);
    const std::optional<engine::ByteBuffer> bgr = BgraToBgr(pixels, width, height);
    return bgr && WriteBmpFile(*bgr, width, height, bmp, 24);
}

bool RunConversion(std::span<std::uint8_t> destination, std::span<const std::uint8_t> pixels,
                   std::uint32_t width, std::uint32_t height, std::uint64_t chainSize, int mode) {
    const std::string folder = engine::GetExeFolder();
    const std::filesystem::path bmp = WorkingFile(kConverterBmpName);
    const std::filesystem::path dds = WorkingFile(kConverterDdsName);
    if (!WriteConverterInput(bmp, pixels, width, height, mode)) return false;
    platform::RemoveFile(dds);
    if (platform::IsRegularFile(dds)) return false;  // an old output that would pass for a new one

    // Only modes 1, 2 and 5 reach here, so modes 1 and 2 ask for DXT1.
    const std::string_view fourCc = mode == 5 ? "DXT5" : "DXT1";
    const std::vector<std::string> arguments{"-f", std::string(fourCc), platform::Utf8FromPath(bmp), "-o",
                                             folder};
    const platform::ToolResult result =
        Runner().Run(TextureConverterPath(), arguments, platform::PathFromUtf8(folder),
                     std::chrono::milliseconds(g_timeLimitMs.load()));
    // A timeout, a crash or a nonzero exit all count as failure, and the output file is then not
    // read.
    if (result.outcome != platform::ToolOutcome::Exited || result.exitCode != 0) return false;

    const std::optional<std::vector<std::uint8_t>> output = platform::ReadWholeFile(dds);
    if (!output || !HoldsChain(*output, fourCc, chainSize)) return false;
    // Only the chain's bytes are taken; any further data the tool wrote is ignored.
    std::copy_n(output->begin() + kDdsDataOffset, chainSize, destination.begin());
    return true;
}

void ShowConverterFailure() {
    platform::Message message;
    message.form = platform::MessageForm::Plain;
    message.text = std::string(kConverterTimeoutText);
    message.caption = std::string(kConverterTimeoutCaption);
    message.buttons = platform::MessageButtons::Ok;
    platform::ShowMessage(message);
}

}  // namespace

std::filesystem::path TextureConverterPath() {
    return platform::ProgramFolder() / "Plugins" / platform::ExecutableFileName("texconv");
}

bool ConvertBgraToDds(std::span<std::uint8_t> destination, std::span<const std::uint8_t> pixels,
                      std::uint32_t width, std::uint32_t height, int mipCount, int mode) {
    // Held across the whole conversion, the removal of the working files included.
    std::lock_guard lock(g_conversionMutex);
    const std::uint64_t chainSize = GetDxtChainSize(width, height, mipCount, mode);
    // Unsupported modes, empty sides or short buffers skip the tool but still reach the cleanup
    // and the failure box below.
    const bool usable = (mode == 1 || mode == 2 || mode == 5) && width > 0 && height > 0 &&
                        destination.size() >= chainSize && pixels.size() >= BgraByteCount(width, height);
    const bool converted = usable && RunConversion(destination, pixels, width, height, chainSize, mode);
    // Both working files are removed on success and failure alike.
    platform::RemoveFile(WorkingFile(kConverterBmpName));
    platform::RemoveFile(WorkingFile(kConverterDdsName));
    // Outside any scope every failure shows a box; inside one, only the first does.
    if (!converted && !(t_shownOnceScopes > 0 && t_failureShown)) {
        ShowConverterFailure();
        t_failureShown = true;
    }
    return converted;
}

ConverterFailureShownOnce::ConverterFailureShownOnce() {
    // Only the outermost scope resets the flag, so nested scopes share one box.
    if (t_shownOnceScopes++ == 0) t_failureShown = false;
}

ConverterFailureShownOnce::~ConverterFailureShownOnce() { --t_shownOnceScopes; }

void SetConverterTimeLimitForTests(std::optional<std::chrono::milliseconds> limit) {
    // Passing nullopt restores the default limit.
    g_timeLimitMs.store(limit.value_or(kConverterTimeLimit).count());
}

void SetConverterRunnerForTests(platform::ToolRunner* runner) { g_runner.store(runner); }

}  // namespace content
