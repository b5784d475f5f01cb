// Side by side on the same 1024 x 1024 pictures (a natural one, one of flat areas, one with
// alpha, all made here by ImageMagick): the texconv program (whole mip chain, as the workbench
// runs it), `nvcompress -fast` (top level only, and with its mips), and libsquish's range and
// cluster fits (top level, in this process, on every core by OpenMP). Each gives its best wall
// time of a few runs, its ratio to nvcompress without mips, and the top level's PSNR as the
// game's decoder shows it. Needs /usr/bin/convert and /usr/bin/nvcompress (scripts/bench.sh
// installs them); a missing tool's rows are skipped.
#include <squish.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/content/bench_pictures.h"
#include "bench/content/textures/dxt_psnr.h"
#include "content/pictures/bmp_writer.h"
#include "platform/tool_runner.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint32_t kSize = 1024;
constexpr int kBatches = 3;
constexpr int kRunsPerBatch = 10;
constexpr std::size_t kDdsDataOffset = 128;
const fs::path kConvert = "/usr/bin/convert";
const fs::path kNvcompress = "/usr/bin/nvcompress";

struct Picture {
    const char* name;
    std::vector<std::string> convertArguments;  // the picture, before its output name
};

const Picture kPictures[] = {
    {"natural",
     {"-seed", "7", "-size", "1024x1024", "plasma:fractal", "-blur", "0x1", "-alpha", "off", "-alpha",
      "opaque"}},
    {"flat",
     {"-size", "1024x1024", "xc:#5a7fb0", "-fill", "#d0a040", "-draw", "circle 512,512 512,180", "-fill",
      "#304020", "-draw", "rectangle 90,120 420,330", "-fill", "#f0f0e8", "-draw",
      "polygon 600,700 980,900 700,1000", "-alpha", "off", "-alpha", "opaque"}},
    {"alpha",
     {"-seed", "7",  "-size",  "1024x1024", "plasma:fractal", "-blur",        "0x1",       "(",
      "-seed", "11", "-size",  "1024x1024", "plasma:fractal", "-blur",        "0x6",       "-colorspace",
      "gray",  ")",  "-alpha", "off",       "-compose",       "copy-opacity", "-composite"}},
};

struct Format {
    const char* name;
    int mode;  // the decoder's: 2 opaque DXT1, 1 DXT1 with 1-bit alpha, 5 DXT5
    const char* texconvFormat;
    int bmpBits;
    std::vector<std::string> nvcompressOptions;
    int squishFlags;
};

const Format kOpaqueDxt1{"DXT1", 2, "DXT1", 24, {"-color", "-fast", "-bc1"}, squish::kDxt1};
const Format kOpaqueDxt5{"DXT5", 5, "DXT5", 32, {"-alpha", "-fast", "-bc3"}, squish::kDxt5};
const Format kCutOutDxt1{"DXT1a", 1, "DXT1", 32, {"-alpha", "-fast", "-bc1a"}, squish::kDxt1};
const Format kAlphaDxt5{"DXT5", 5, "DXT5", 32, {"-alpha", "-fast", "-bc3"}, squish::kDxt5};

std::optional<Bytes> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Run(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& folder) {
    const platform::ToolResult result = platform::SystemToolRunner().Run(program, arguments, folder, 60s);
    return result.outcome == platform::ToolOutcome::Exited && result.exitCode == 0;
}

// The best of kBatches: each a wall time of `runs` calls, in milliseconds; nullopt when a call
// fails.
std::optional<double> BestTime(const std::function<bool()>& call, int runs = 1) {
    std::optional<double> best;
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        if (!call()) return std::nullopt;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
            runs;
        if (!best || ms < *best) best = ms;
    }
    return best;
}

// A program run kRunsPerBatch times in a row by one shell, its output dropped: the tool runner
// notices a process's end by polling, at up to 20 ms, which would blur a single run of a few
// tens of milliseconds.
std::optional<double> BestProgramTime(const fs::path& program, const std::vector<std::string>& arguments,
                                      const fs::path& folder) {
    std::string command = "'" + program.string() + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    const std::string script = "i=0; while [ $i -lt " + std::to_string(kRunsPerBatch) + " ]; do " + command +
                               " >/dev/null 2>&1 || exit 1; i=$((i+1)); done";
    return BestTime([&] { return Run("/bin/sh", {"-c", script}, folder); }, kRunsPerBatch);
}

void PrintRow(const char* picture, const char* format, const char* tool, std::optional<double> ms,
              std::optional<double> reference, const bench::DxtPsnr& psnr, int mode) {
    if (!ms) {
        std::printf("%-8s %-6s %-26s failed or skipped\n", picture, format, tool);
        return;
    }
    std::printf("%-8s %-6s %-26s %8.1f ms", picture, format, tool, *ms);
    if (reference)
        std::printf("  x%5.2f of nvcompress", *ms / *reference);
    else
        std::printf("  %20s", "");
    std::printf("  colour %5.2f dB", psnr.colour);
    if (mode != 2) std::printf("  alpha %5.2f dB", psnr.alpha);
    std::printf("\n");
}

bench::DxtPsnr DdsPsnr(const Bytes& bgra, const fs::path& dds, int mode) {
    const std::optional<Bytes> file = ReadFile(dds);
    if (!file || file->size() < kDdsDataOffset) return {};
    return bench::MeasureDxtPsnr(bgra, std::span(*file).subspan(kDdsDataOffset), kSize, kSize, mode);
}

void Compare(const fs::path& folder, const char* picture, const Bytes& bgra, const Format& format) {
    const fs::path bmp = folder / (std::string(picture) + "_" + format.name + ".bmp");
    Bytes pixels = bgra;
    if (format.bmpBits == 24) pixels = content::BgraToBgr(bgra, kSize, kSize).result.value();
    if (!content::WriteBmpFile(pixels, kSize, kSize, bmp, format.bmpBits)) return;
    const fs::path texconv = fs::path(QUARNEL_PLUGINS_DIR) / platform::ExecutableFileName("texconv");
    const fs::path tga = folder / (std::string(picture) + ".tga");
    const fs::path ddsOut = folder / (bmp.stem().string() + ".dds");

    std::optional<double> nvcompress;
    for (const bool mips : {false, true}) {
        std::vector<std::string> arguments = format.nvcompressOptions;
        if (!mips) arguments.push_back("-nomips");
        arguments.insert(arguments.end(), {tga.string(), (folder / "nvcompress.dds").string()});
        const auto ms =
            fs::exists(kNvcompress) ? BestProgramTime(kNvcompress, arguments, folder) : std::nullopt;
        if (!mips) nvcompress = ms;
        PrintRow(picture, format.name, mips ? "nvcompress -fast, mips" : "nvcompress -fast, no mips", ms,
                 nvcompress, DdsPsnr(bgra, folder / "nvcompress.dds", format.mode), format.mode);
    }
    for (const bool clusterFit : {false, true}) {
        std::vector<std::string> arguments = {"-f", format.texconvFormat, bmp.string(), "-o",
                                              folder.string()};
        if (clusterFit) arguments.push_back("--cluster-fit");
        // The cluster fit takes a second or more a run: once per batch is plenty.
        const auto ms = clusterFit ? BestTime([&] { return Run(texconv, arguments, folder); })
                                   : BestProgramTime(texconv, arguments, folder);
        PrintRow(picture, format.name, clusterFit ? "texconv --cluster-fit, mips" : "texconv, mips", ms,
                 nvcompress, DdsPsnr(bgra, ddsOut, format.mode), format.mode);
    }
    const Bytes rgba = bench::SwapRedBlue(bgra);
    for (const auto& [fit, name] : {std::pair{squish::kColourRangeFit, "libsquish range, no mips"},
                                    {squish::kColourClusterFit, "libsquish cluster, no mips"}}) {
        const int flags = format.squishFlags | fit;
        Bytes blocks(static_cast<std::size_t>(squish::GetStorageRequirements(kSize, kSize, flags)));
        const auto ms = BestTime([&] {
            squish::CompressImage(rgba.data(), kSize, kSize, blocks.data(), flags);
            return true;
        });
        PrintRow(picture, format.name, name, ms, nvcompress,
                 bench::MeasureDxtPsnr(bgra, blocks, kSize, kSize, format.mode), format.mode);
    }
}

}  // namespace

int main() {
    if (!fs::exists(kConvert)) {
        std::printf("skipped: %s is missing (scripts/bench.sh installs it)\n", kConvert.c_str());
        return 0;
    }
    const fs::path folder = fs::temp_directory_path() / "quarnel_texconv_compare";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::printf(
        "best of %d batches of %d runs (texconv --cluster-fit: of 1); texconv and nvcompress timed "
        "as programs, libsquish in process\n",
        kBatches, kRunsPerBatch);
    for (const Picture& picture : kPictures) {
        std::vector<std::string> arguments = picture.convertArguments;
        arguments.insert(arguments.end(),
                         {"-depth", "8", "BGRA:" + (folder / picture.name).string() + ".raw"});
        // nvcompress reads the bottom-up TGA that ImageMagick writes upside down, so it gets
        // the picture flipped beforehand (a TGA, not a PNG, to spare it the PNG decoding).
        std::vector<std::string> toTga = picture.convertArguments;
        toTga.insert(toTga.end(), {"-flip", (folder / picture.name).string() + ".tga"});
        const std::optional<Bytes> bgra = Run(kConvert, arguments, folder) && Run(kConvert, toTga, folder)
                                              ? ReadFile(folder / (std::string(picture.name) + ".raw"))
                                              : std::nullopt;
        if (!bgra || bgra->size() != std::size_t{kSize} * kSize * 4) {
            std::printf("%s: ImageMagick could not make the picture\n", picture.name);
            continue;
        }
        const bool hasAlpha = std::string(picture.name) == "alpha";
        for (const Format* format :
             hasAlpha ? std::vector{&kCutOutDxt1, &kAlphaDxt5} : std::vector{&kOpaqueDxt1, &kOpaqueDxt5})
            Compare(folder, picture.name, *bgra, *format);
    }
    fs::remove_all(folder);
    return 0;
}
