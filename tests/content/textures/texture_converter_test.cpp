/*
 * Tests ConvertBgraToDds, which writes BGRA pixels as a BMP into the program folder, runs texconv
 * from its Plugins folder under a time limit, and copies the block chain out of the DDS the tool
 * leaves there into the destination. FakeConverter takes the tool runner's place while it exists,
 * recording each call and the BMP it received and writing whatever DDS the test chose; other tests
 * install the built tool or a shell script instead. Failures come back in the outcome and reach a
 * RecordingMessageSink through ShowFailures, and a ConverterFailureShownOnce scope limits the
 * repeated failure box to one. Each path is checked for leftover temporary files and an untouched
 * destination.
 */
#include "content/textures/texture_converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "content/failure_boxes.h"
#include "content/textures/dxt_chain.h"
#include "content/textures/dxt_decoder.h"
#include "engine/alloc_or_warn.h"
#include "platform/tool_runner.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using fixtures::Bytes;

// Stands in for the converter: records the call and writes whatever DDS the test asks for.
class FakeConverter final : public platform::ToolRunner {
  public:
    // Registration lasts exactly as long as this object, so the conversions under test must run
    // while it is in scope; with none registered the conversion runs whatever sits in the scratch
    // folder's Plugins.
    FakeConverter() { content::SetConverterRunnerForTests(this); }
    ~FakeConverter() override { content::SetConverterRunnerForTests(nullptr); }

    platform::ToolResult Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingFolder,
                             std::chrono::milliseconds limit) override {
        calls.push_back({program, arguments, workingFolder, limit});
        // The third argument is the BMP path, so its bytes are read during the call, since the
        // conversion deletes the file afterwards.
        if (arguments.size() > 2) bmp = testsupport::ReadFileBytes(arguments[2]);
        // Written only when the test set a DDS, under the name the conversion reads back; leaving
        // dds empty stands for a tool that exits without output.
        if (dds) testsupport::WriteFileBytes(workingFolder / "NERIL_temp.dds", *dds);
        return result;
    }

    struct Call {
        std::filesystem::path program;
        std::vector<std::string> arguments;
        std::filesystem::path workingFolder;
        std::chrono::milliseconds limit;
    };
    std::vector<Call> calls;
    Bytes bmp;
    std::optional<Bytes> dds;
    // By default the tool exits normally with code 0.
    platform::ToolResult result{platform::ToolOutcome::Exited, 0};
};

// Lays out the smallest DDS the conversion reads: magic, header size 124, the FourCC at byte 84
// and the block data from byte 128 (4 magic bytes plus the 124-byte header).
Bytes DdsWithData(const char* fourCc, const Bytes& data) {
    Bytes dds = {'D', 'D', 'S', ' '};
    fixtures::AppendU32(dds, 124);
    fixtures::PadTo(dds, 84);
    fixtures::AppendText(dds, fourCc);
    fixtures::PadTo(dds, 128);
    fixtures::AppendBytes(dds, data);
    return dds;
}

// The conversion, its failure shown the way its callers show it.
bool ConvertShown(std::span<std::uint8_t> destination, std::span<const std::uint8_t> pixels,
                  std::uint32_t width, std::uint32_t height, int mipCount, int mode) {
    const engine::Outcome converted =
        content::ConvertBgraToDds(destination, pixels, width, height, mipCount, mode);
    content::ShowFailures(converted.failures);
    return converted.done;
}

// Whatever the cause, a conversion failure shows exactly one plain box with an Ok button, this
// fixed text and the caption "Warning!".
void ExpectFailureBox(const testsupport::RecordingMessageSink& sink) {
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "BMP转换DDS发生超时错误！");
    EXPECT_EQ(sink.shown[0].caption, "Warning!");
    EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Plain);
    EXPECT_EQ(sink.shown[0].buttons, platform::MessageButtons::Ok);
}

// Modes 1 and 2 both ask for DXT1 and differ only in the BMP: mode 2 writes 24 bits per pixel,
// dropping alpha.
struct ModeCase {
    int mode;
    const char* format;
    int bitsPerPixel;
};

TEST(ConvertBgraToDds, EachModeWritesItsBmpAndAsksForItsFormat) {
    const ModeCase cases[] = {{1, "DXT1", 32}, {2, "DXT1", 24}, {5, "DXT5", 32}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        testsupport::ScratchProgramFolder folder;
        testsupport::RecordingMessageSink sink;
        FakeConverter converter;
        const std::uint64_t chain = content::GetDxtChainSize(8, 8, 4, c.mode);
        const Bytes data =
            fixtures::PatternBytes(chain + 40, 3);  // more than the chain: the rest is not read
        converter.dds = DdsWithData(c.format, data);
        const Bytes pixels = fixtures::PatternBgra(8, 8, 1);
        Bytes destination(chain, 0xEE);

        ASSERT_TRUE(ConvertShown(destination, pixels, 8, 8, 4, c.mode));
        EXPECT_TRUE(sink.shown.empty());
        // The destination gets exactly the chain bytes, so a copy that ran short or long would
        // fail here.
        EXPECT_EQ(destination, Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(chain)));
        ASSERT_EQ(converter.calls.size(), 1u);
        const FakeConverter::Call& call = converter.calls[0];
        EXPECT_EQ(call.program, folder.Path() / "Plugins" / platform::ExecutableFileName("texconv"));
        // The tool is asked for the format, given the BMP path, and told to write into the program
        // folder.
        const std::vector<std::string> expected{"-f", c.format, (folder / "NERIL_temp.bmp").string(), "-o",
                                                folder.Path().string()};
        EXPECT_EQ(call.arguments, expected);
        EXPECT_EQ(call.workingFolder, folder.Path());
        // With no test override the time limit is 30 seconds.
        EXPECT_EQ(call.limit, 30000ms);
        ASSERT_GE(converter.bmp.size(), 54u);
        // Byte 28 is the bits-per-pixel field of the BMP info header (14-byte file header plus 14
        // bytes into the info header).
        EXPECT_EQ(converter.bmp[28], c.bitsPerPixel);
        // 54 header bytes plus 64 pixels, rounded up to a multiple of 4: 32 bits gives 54 + 256 =
        // 310, so 312; 24 bits gives 54 + 192 = 246, so 248.
        EXPECT_EQ(converter.bmp.size(), (54 + 64u * c.bitsPerPixel / 8 + 3) / 4 * 4);
        EXPECT_FALSE(std::filesystem::exists(folder / "NERIL_temp.bmp"));
        EXPECT_FALSE(std::filesystem::exists(folder / "NERIL_temp.dds"));
    }
}

TEST(ConvertBgraToDds, EveryFailureShowsTheBoxAndLeavesTheDestinationUntouched) {
    const std::uint64_t chain = content::GetDxtChainSize(8, 8, 1, 1);
    struct Case {
        const char* name;
        std::optional<Bytes> dds;
        platform::ToolResult result;
    };
    // Each case breaks one thing: no DDS, a timeout, a non-zero exit, a crash, a tool that never
    // started, data one byte short of the chain, DXT5 when DXT1 was asked for, and a 100-byte file
    // shorter than the 128-byte header.
    const Case cases[] = {
        {"nothing written", std::nullopt, {platform::ToolOutcome::Exited, 0}},
        {"timed out", DdsWithData("DXT1", Bytes(chain)), {platform::ToolOutcome::TimedOut, -1}},
        {"failed", DdsWithData("DXT1", Bytes(chain)), {platform::ToolOutcome::Exited, 1}},
        {"crashed", DdsWithData("DXT1", Bytes(chain)), {platform::ToolOutcome::Crashed, -1}},
        {"not started", std::nullopt, {platform::ToolOutcome::NotStarted, -1}},
        {"one byte short", DdsWithData("DXT1", Bytes(chain - 1)), {platform::ToolOutcome::Exited, 0}},
        {"other format", DdsWithData("DXT5", Bytes(chain)), {platform::ToolOutcome::Exited, 0}},
        {"header only", Bytes(100, 0), {platform::ToolOutcome::Exited, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchProgramFolder folder;
        testsupport::RecordingMessageSink sink;
        FakeConverter converter;
        converter.dds = c.dds;
        converter.result = c.result;
        Bytes destination(chain, 0xEE);
        EXPECT_FALSE(ConvertShown(destination, fixtures::PatternBgra(8, 8, 2), 8, 8, 1, 1));
        ExpectFailureBox(sink);
        // The destination is written only after the DDS has passed every check, so no case leaves
        // partial data.
        EXPECT_EQ(destination, Bytes(chain, 0xEE));
        EXPECT_FALSE(std::filesystem::exists(folder / "NERIL_temp.bmp"));
        EXPECT_FALSE(std::filesystem::exists(folder / "NERIL_temp.dds"));
    }
}

TEST(ConvertBgraToDds, AnOldOutputIsDeletedBeforeTheConverterRuns) {
    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink sink;
    FakeConverter converter;
    // The stale file holds 64 bytes of DXT1 data, more than the 32-byte chain; since the fake then
    // exits 0 without writing a DDS, reading this file would succeed, so a false result shows it
    // was deleted before the run.
    testsupport::WriteFileBytes(folder / "NERIL_temp.dds", DdsWithData("DXT1", Bytes(64, 1)));
    // 32 bytes is the chain of an 8 x 8 DXT1 picture with one level: 2 x 2 blocks of 8 bytes.
    Bytes destination(32, 0xEE);
    EXPECT_FALSE(ConvertShown(destination, fixtures::PatternBgra(8, 8, 2), 8, 8, 1, 1));
    EXPECT_EQ(destination, Bytes(32, 0xEE));
}

TEST(ConvertBgraToDds, RefusesArgumentsThatCannotBeConverted) {
    testsupport::ScratchProgramFolder folder;
    FakeConverter converter;
    const Bytes pixels = fixtures::PatternBgra(8, 8, 2);
    Bytes destination(64, 0xEE);
    // Mode 3 is none of 1, 2 or 5; 31 bytes is one short of the 32-byte chain; width 9 needs 9 x 8
    // x 4 = 288 bytes but the pixels hold 256; width 0 has no picture at all.
    const std::tuple<const char*, std::size_t, std::uint32_t, int> cases[] = {{"mode 3", 64, 8, 3},
                                                                              {"small destination", 31, 8, 1},
                                                                              {"few pixels", 64, 9, 1},
                                                                              {"width 0", 64, 0, 1}};
    for (const auto& [name, size, width, mode] : cases) {
        testsupport::RecordingMessageSink sink;
        // first(size) narrows the view without reallocating, so a write past it would still show
        // in the final check of all 64 bytes.
        EXPECT_FALSE(ConvertShown(std::span(destination).first(size), pixels, width, 8, 1, mode)) << name;
        EXPECT_EQ(sink.shown.size(), 1u) << name;
    }
    // Each refusal happens before the tool runs and still shows one box.
    EXPECT_TRUE(converter.calls.empty());
    EXPECT_EQ(destination, Bytes(64, 0xEE));
}

// The program folder with the built converter, or one the test writes, in its Plugins.
void InstallConverter(const testsupport::ScratchProgramFolder& folder,
                      const std::optional<std::string>& script) {
    const auto target = folder / "Plugins" / platform::ExecutableFileName("texconv");
    std::filesystem::create_directories(target.parent_path());
    if (script) {
        testsupport::WriteFileBytes(target, Bytes(script->begin(), script->end()));
        // A script needs the execute permission to be run as the tool.
        std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    } else {
        // Copies the built tool from the folder named by QUARNEL_PLUGINS_DIR under the file name
        // the conversion expects.
        std::filesystem::copy_file(std::filesystem::path(QUARNEL_PLUGINS_DIR) / target.filename(), target);
    }
}

// Over the pixels whose source is not transparent: a clear DXT1 pixel keeps no colour.
double ColourPsnr(const Bytes& decoded, const Bytes& source) {
    double squared = 0;
    std::size_t count = 0;
    for (std::size_t at = 0; at < source.size(); at += 4) {
        if (source[at + 3] < 128) continue;
        for (std::size_t ch = 0; ch < 3; ++ch)
            squared += (decoded[at + ch] - source[at + ch]) * (decoded[at + ch] - source[at + ch]);
        count += 3;
    }
    return 10 * std::log10(255.0 * 255.0 / (squared / count));
}

// 64 x 32 with 7 levels runs the width down 64, 32, 16, 8, 4, 2, 1.
TEST(ConvertBgraToDds, TheBuiltConverterRoundTripsEveryMode) {
    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink sink;
    InstallConverter(folder, std::nullopt);
    constexpr std::uint32_t kWidth = 64;
    constexpr std::uint32_t kHeight = 32;
    for (int mode : {1, 2, 5}) {
        SCOPED_TRACE(mode);
        const Bytes pixels = fixtures::SmoothBgra(kWidth, kHeight, mode == 1 ? 1 : 2);
        Bytes chain(content::GetDxtChainSize(kWidth, kHeight, 7, mode));
        ASSERT_TRUE(ConvertShown(chain, pixels, kWidth, kHeight, 7, mode));
        Bytes decoded(pixels.size());
        ASSERT_TRUE(content::DecodeDxtBlocks(decoded, chain, kWidth, kHeight, mode));
        EXPECT_GT(ColourPsnr(decoded, pixels), 30.0);
        for (std::size_t i = 3; i < pixels.size(); i += 4) {
            // Mode 2 drops alpha, so every pixel decodes opaque; mode 1 must match exactly; mode 5
            // interpolates alpha and is allowed 8 steps.
            const int expected = mode == 2 ? 255 : pixels[i];  // mode 1 alpha is 0 or 255 already
            ASSERT_NEAR(decoded[i], expected, mode == 5 ? 8 : 0) << "pixel " << i / 4;
        }
    }
    EXPECT_TRUE(sink.shown.empty());
}

TEST(ConvertBgraToDds, AConverterThatNeverWritesRunsIntoTheTimeLimit) {
    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink sink;
    // The script writes nothing and sleeps 5 seconds, far past the 150 ms limit below.
    InstallConverter(folder, "#!/bin/sh\nsleep 5\n");
    content::SetConverterTimeLimitForTests(150ms);
    Bytes destination(32, 0xEE);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ConvertShown(destination, fixtures::PatternBgra(8, 8, 2), 8, 8, 1, 1));
    // Reset right after the call so later tests run with the default limit.
    content::SetConverterTimeLimitForTests(std::nullopt);
    // Finishing well under the script's 5 seconds shows the process was stopped at the limit
    // rather than awaited.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ExpectFailureBox(sink);
    EXPECT_EQ(destination, Bytes(32, 0xEE));
    EXPECT_FALSE(std::filesystem::exists(folder / "NERIL_temp.bmp"));
}

// No fake and no installed tool, so the run cannot start.
TEST(ConvertBgraToDds, AMissingConverterFailsWithTheBox) {
    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink sink;
    Bytes destination(32, 0xEE);
    EXPECT_FALSE(ConvertShown(destination, fixtures::PatternBgra(8, 8, 2), 8, 8, 1, 1));
    ExpectFailureBox(sink);
}

// A batch asks for many conversions on its thread: a missing converter's box comes the first
// time only while the batch's scope lives, and for every failure again once it is gone.
TEST(ConvertBgraToDds, WhileAShownOnceScopeLivesTheBoxComesOnce) {
    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink sink;
    Bytes destination(32, 0xEE);
    const Bytes pixels = fixtures::PatternBgra(8, 8, 2);
    {
        // Three failures inside one scope show a single box.
        const content::ConverterFailureShownOnce batch;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(ConvertShown(destination, pixels, 8, 8, 1, 1));
        ExpectFailureBox(sink);
    }
    {
        const content::ConverterFailureShownOnce nextBatch;
        EXPECT_FALSE(ConvertShown(destination, pixels, 8, 8, 1, 1));
        // A new scope shows the box again.
        EXPECT_EQ(sink.shown.size(), 2u);
    }
    EXPECT_FALSE(ConvertShown(destination, pixels, 8, 8, 1, 1));
    EXPECT_FALSE(ConvertShown(destination, pixels, 8, 8, 1, 1));
    // Outside any scope each failure shows its own box.
    EXPECT_EQ(sink.shown.size(), 4u);
}

// The 24-bit BMP is written from runs of rows with their alpha dropped: memory that runs out for
// a run shows its box, then the conversion's own (once, in a batch's scope), and the converter
// never runs.
TEST(ConvertBgraToDds, MemoryThatRunsOutForTheBmpShowsItsBoxBeforeTheConversionsBox) {
    testsupport::ScratchProgramFolder folder;
    testsupport::RecordingMessageSink sink;
    FakeConverter converter;
    const std::uint64_t chain = content::GetDxtChainSize(8, 8, 1, 2);
    converter.dds = DdsWithData("DXT1", Bytes(chain, 1));
    const Bytes pixels = fixtures::PatternBgra(8, 8, 2);
    Bytes destination(chain, 0xEE);
    // 8 x 8 x 3 = 192 bytes, the 24-bit pixels with alpha dropped; the limit just below makes that
    // allocation fail.
    const std::string allocationBox = engine::AllocFailureText(8 * 8 * 3);
    engine::SetAllocationLimitForTests(8 * 8 * 3 - 1);
    EXPECT_FALSE(ConvertShown(destination, pixels, 8, 8, 1, 2));
    {
        const content::ConverterFailureShownOnce batch;
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(ConvertShown(destination, pixels, 8, 8, 1, 2));
    }
    engine::SetAllocationLimitForTests(std::nullopt);
    std::vector<std::string> shown;
    for (const platform::Message& message : sink.shown) shown.push_back(message.text);
    // The lone call shows the allocation box then the conversion box; in the batch the first call
    // shows both and the second only the allocation box, giving five.
    EXPECT_EQ(shown, (std::vector<std::string>{allocationBox, "BMP转换DDS发生超时错误！", allocationBox,
                                               "BMP转换DDS发生超时错误！", allocationBox}));
    EXPECT_TRUE(converter.calls.empty());
    EXPECT_EQ(destination, Bytes(chain, 0xEE));
    EXPECT_FALSE(std::filesystem::exists(folder / "NERIL_temp.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "NERIL_temp.dds"));
}

}  // namespace
