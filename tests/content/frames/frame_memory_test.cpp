// Memory that runs out for a picture in the single-frame commands: the allocation box comes
// first, then the command's own message, and the texture and the target file stay as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/frames/forced_import.h"
#include "content/pictures/mem_stream.h"
#include "engine/alloc_or_warn.h"
#include "tests/content/frame_test_support.h"

namespace {

using content::FrameTransferResult;
using fixtures::Bytes;
using namespace frametest;

// 16 × 16 × 4 = 1024 bytes for a 16-pixel side: the BGRA pixels of the test picture.
constexpr std::uint64_t kPixelBytes = std::uint64_t{kSide} * kSide * 4;
// The 18-byte TGA header in front of the pixels.
constexpr std::uint64_t kTgaImageBytes = 18 + kPixelBytes;

// Loads the sample pack and writes a kSide-square TGA that both import cases read.
struct FrameMemoryTest : ::testing::Test, FrameCommandScene {
    void SetUp() override {
        LoadSamplePack(tree, program / "pack.bin");
        WriteTgaPicture(picture, fixtures::PatternBgra(kSide, kSide, 4), kSide, kSide);
    }

    // Frames count from 1; only the first size bytes of the node are compared.
    Bytes NodeData(std::uint32_t frame) {
        const engine::PackNode* node = tree.Resolve(tree.frames.at(frame - 1));
        return Bytes(node->data.begin(), node->data.begin() + node->size);
    }

    std::filesystem::path picture = program / "picture.tga";
};

TEST_F(FrameMemoryTest, TheAllocationBoxComesBeforeTheCommandsOwnMessage) {
    struct Case {
        const char* name;
        std::uint64_t limit;  // requests above it fail
        std::function<FrameTransferResult()> run;
        std::filesystem::path target;  // a file the command must not write
        std::vector<std::string> shown;
    };
    // The texture decodes, its file does not fit: the TGA image whole, the PNG file's first capacity.
    const auto exported = [&](const char* name, std::uint64_t requested) {
        return Case{name,
                    requested - 1,
                    [&, name] {
                        prompts.answers.push_back(out / name);
                        return content::ExportFrame(tree, {kRawFrame, 1}, prompts, memory);
                    },
                    out / name,
                    {engine::AllocFailureText(requested), "导出失败！\n " + (out / name).string()}};
    };
    const Case cases[] = {
        {"import",
         kPixelBytes - 1,
         [&] {
             prompts.answers.push_back(picture);
             return content::ImportFrame(tree, {kRawFrame, 1}, false, prompts, memory);
         },
         {},
         {engine::AllocFailureText(kPixelBytes), "文件读取失败！\n "}},
        {"forced import",
         kPixelBytes - 1,
         [&] {
             prompts.answers.push_back(picture);
             return content::ForceImportFrame(tree, {kRawFrame, 1}, false, false, prompts, memory);
         },
         {},
         {engine::AllocFailureText(kPixelBytes), "文件读取失败！\n "}},
        exported("as.png", content::kMemStreamFirstCapacity),
        exported("as.tga", kTgaImageBytes),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.shown.clear();
        const Bytes before = NodeData(kRawFrame);
        engine::SetAllocationLimitForTests(c.limit);
        const FrameTransferResult result = c.run();
        engine::SetAllocationLimitForTests(std::nullopt);
        EXPECT_EQ(result, FrameTransferResult::Refused);
        std::vector<std::string> shown;
        for (const platform::Message& message : sink.shown) shown.push_back(message.text);
        EXPECT_EQ(shown, c.shown);
        ASSERT_FALSE(sink.shown.empty());
        // The first box must carry the allocation caption, whichever command ran.
        EXPECT_EQ(sink.shown[0].caption, "出错啦(＞﹏＜)") << "the allocation box";
        EXPECT_EQ(NodeData(kRawFrame), before);
        EXPECT_FALSE(tree.root.modified);
        // Only the export cases name a target.
        if (!c.target.empty()) {
            EXPECT_FALSE(std::filesystem::exists(c.target));
        }
    }
}

}  // namespace
