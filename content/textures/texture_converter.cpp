/*
 * Re-encodes BGRA pixels into DXT block data by writing them to a BMP working file, running the
 * outside converter on it under a time limit, and reading the block chain back from the DDS it
 * leaves. ConvertBgraToDds checks the request and holds one process-wide lock, since both working
 * files have fixed names. It hands the work to RunConversion and then removes both files, whether
 * or not the conversion succeeded. A thread-local scope counter and flag, kept by
 * ConverterFailureShownOnce, decide whether a failed conversion adds the warning. Tests can swap
 * the runner and the time limit through atomics read at each call.
 */
#include "content/textures/texture_converter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "content/pictures/bgra_picture.h"
#include "content/pictures/bmp_writer.h"
#include "content/textures/dxt_chain.h"
#include "engine/path_utils.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "platform/tool_runner.h"

namespace content {
namespace {

// The fixed DDS layout that ReadChain checks: a 4-byte magic and a 124-byte header put the block
// data at byte 128, with the header-size word at 4 and the FourCC at 84.
constexpr std::size_t kDdsDataOffset = 128;
constexpr std::size_t kDdsHeaderSizeOffset = 4;
constexpr std::uint32_t kDdsHeaderSize = 124;
constexpr std::size_t kDdsFourCcOffset = 84;

std::mutex g_conversionMutex;
std::atomic<std::int64_t> g_timeLimitMs{kConverterTimeLimit.count()};
std::atomic<platform::ToolRunner*> g_runner{nullptr};
// The number of live ConverterFailureShownOnce objects on this thread, and whether a failure has
// already carried the warning since the outermost one began.
thread_local int t_shownOnceScopes = 0;
thread_local bool t_failureShown = false;

// A runner set by the tests takes precedence; otherwise the system runner is used.
platform::ToolRunner& Runner() {
    platform::ToolRunner* runner = g_runner.load();
    return runner ? *runner : platform::SystemToolRunner();
}

std::filesystem::path WorkingFile(std::string_view name) {
    return platform::PathFromUtf8(engine::GetExeFolderWithSlash() + std::string(name));
}

// A little-endian read: the bytes 7C 00 00 00 give 124. The last byte is widened before its shift
// by 24, so the shift stays within an unsigned type.
std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// Reads the first `destination.size()` bytes of block data of a DDS of the asked format straight
// into `destination`, which is not touched unless the file's header and length fit.
bool ReadChain(const std::filesystem::path& dds, std::string_view fourCc, std::span<std::uint8_t> destination) {
    const std::optional<platform::File> file = platform::File::Open(dds, platform::FileAccess::Read);
    if (!file) return false;
    const std::optional<std::uint64_t> size = file->Size();
    std::array<std::uint8_t, kDdsDataOffset> header{};
    // The size is checked to be at least 128 before 128 is subtracted, so the subtraction cannot
    // wrap. The data after the header must then hold every requested byte.
    if (!size || *size < kDdsDataOffset || *size - kDdsDataOffset < destination.size() ||
        file->ReadAt(0, header) != header.size())
        return false;
    // The magic, the header size and the requested FourCC must all match, so a DDS in another
    // format is refused before anything is read into `destination`.
    if (!std::equal(header.begin(), header.begin() + 4, "DDS ") ||
        U32At(header, kDdsHeaderSizeOffset) != kDdsHeaderSize ||
        !std::equal(fourCc.begin(), fourCc.end(), header.begin() + kDdsFourCcOffset))
        return false;
    return file->ReadAt(kDdsDataOffset, destination) == destination.size();
}

// A BMP that memory could not be had for leaves its failure in `failures`.
bool RunConversion(std::span<std::uint8_t> destination, std::span<const std::uint8_t> pixels,
                   std::uint32_t width, std::uint32_t height, std::uint64_t chainSize, int mode,
                   std::vector<engine::Failure>& failures) {
    const std::string folder = engine::GetExeFolder();
    const std::filesystem::path bmp = WorkingFile(kConverterBmpName);
    const std::filesystem::path dds = WorkingFile(kConverterDdsName);
    // Mode 2 drops alpha by writing a 24-bit BMP; the other modes keep it at 32 bits.
    engine::Outcome written = WriteBgraAsBmpFile(pixels, width, height, bmp, mode == 2 ? 24 : 32);
    if (!written) {
        failures = std::move(written.failures);
        return false;
    }
    // An earlier DDS that could not be removed is refused, because it would otherwise be read as
    // this conversion's output.
    platform::RemoveFile(dds);
    if (platform::IsRegularFile(dds)) return false;  // an old output that would pass for a new one

    const std::string_view fourCc = mode == 5 ? "DXT5" : "DXT1";
    const std::vector<std::string> arguments{"-f", std::string(fourCc), platform::Utf8FromPath(bmp), "-o",
                                             folder};
    const platform::ToolResult result =
        Runner().Run(TextureConverterPath(), arguments, platform::PathFromUtf8(folder),
                     std::chrono::milliseconds(g_timeLimitMs.load()));
    // A time-out, a failed start or a nonzero exit code all count as failure, and the DDS is then
    // not read.
    if (result.outcome != platform::ToolOutcome::Exited || result.exitCode != 0) return false;

    // Only the chain's length is read, so any bytes of `destination` beyond it are left as they
    // were.
    return ReadChain(dds, fourCc, destination.first(chainSize));
}

}  // namespace

std::filesystem::path TextureConverterPath() {
    return platform::ProgramFolder() / "Plugins" / platform::ExecutableFileName("texconv");
}

engine::Outcome ConvertBgraToDds(std::span<std::uint8_t> destination, std::span<const std::uint8_t> pixels,
                                 std::uint32_t width, std::uint32_t height, int mipCount, int mode) {
    std::lock_guard lock(g_conversionMutex);
    const std::uint64_t chainSize = GetDxtChainSize(width, height, mipCount, mode);
    // An unusable request never reaches the converter, yet it still goes through the cleanup and
    // reports the warning below.
    const bool usable = (mode == 1 || mode == 2 || mode == 5) && width > 0 && height > 0 &&
                        destination.size() >= chainSize && pixels.size() >= BgraByteCount(width, height);
    engine::Outcome outcome;
    outcome.done =
        usable && RunConversion(destination, pixels, width, height, chainSize, mode, outcome.failures);
    // Runs on every path, so no BMP or DDS is left behind for the next conversion.
    platform::RemoveFile(WorkingFile(kConverterBmpName));
    platform::RemoveFile(WorkingFile(kConverterDdsName));
    // Any allocation failure from RunConversion is already in the list, so the warning follows it.
    // Outside any scope, each failure adds the warning; inside nested scopes, only the first
    // failure does, for example the first of ten failed pictures in a batch.
    if (!outcome.done && !(t_shownOnceScopes > 0 && t_failureShown)) {
        outcome.failures.push_back({engine::FailureBox::EnginePlainWarning, kConverterTimeoutText, {}});
        t_failureShown = true;
    }
    return outcome;
}

ConverterFailureShownOnce::ConverterFailureShownOnce() {
    // Only the outermost scope clears the flag, so nested scopes share a single warning.
    if (t_shownOnceScopes++ == 0) t_failureShown = false;
}

ConverterFailureShownOnce::~ConverterFailureShownOnce() { --t_shownOnceScopes; }

void SetConverterTimeLimitForTests(std::optional<std::chrono::milliseconds> limit) {
    // nullopt restores the 30000 ms default.
    g_timeLimitMs.store(limit.value_or(kConverterTimeLimit).count());
}

void SetConverterRunnerForTests(platform::ToolRunner* runner) { g_runner.store(runner); }

}  // namespace content
