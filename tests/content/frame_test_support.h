#pragma once
// Helpers of the frame, save and revert tests: scripted file dialogs, a converter stand-in,
// a sample pack with three textures and a sound, and pictures written as TGA files.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "content/file_prompts.h"
#include "content/frames/frame_transfer.h"
#include "content/textures/texture_converter.h"
#include "engine/pack_tree.h"
#include "platform/tool_runner.h"
#include "tests/fixtures/fixture_bytes.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/fixtures/texture_builder.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace frametest {

using fixtures::Bytes;

// Answers each dialog with the next scripted path (nullopt: cancelled) and records the requests.
class ScriptedFilePrompts final : public content::FilePrompts {
  public:
    std::optional<std::filesystem::path> ChooseOpenFile(const content::FileDialogRequest& request) override {
        opened.push_back(request);
        return Next();
    }
    std::optional<std::filesystem::path> ChooseSaveFile(const content::FileDialogRequest& request) override {
        saved.push_back(request);
        return Next();
    }

    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<content::FileDialogRequest> opened;
    std::vector<content::FileDialogRequest> saved;

  private:
    std::optional<std::filesystem::path> Next() {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Stands in for the texture converter: writes a DDS of the block format asked for ("-f DXT1")
// whose data is `blocks`, or nothing.
class BlockConverter final : public platform::ToolRunner {
  public:
    BlockConverter() { content::SetConverterRunnerForTests(this); }
    ~BlockConverter() override { content::SetConverterRunnerForTests(nullptr); }

    platform::ToolResult Run(const std::filesystem::path&, const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingFolder, std::chrono::milliseconds) override {
        calls.push_back(arguments);
        if (blocks) {
            Bytes dds = {'D', 'D', 'S', ' '};
            fixtures::AppendU32(dds, 124);
            fixtures::PadTo(dds, 84);
            fixtures::AppendText(dds, arguments.size() > 1 ? arguments[1] : "");
            fixtures::PadTo(dds, 128);
            fixtures::AppendBytes(dds, *blocks);
            testsupport::WriteFileBytes(workingFolder / "NERIL_temp.dds", dds);
        }
        return {blocks ? platform::ToolOutcome::Exited : platform::ToolOutcome::Crashed, 0};
    }

    std::optional<Bytes> blocks;
    std::vector<std::vector<std::string>> calls;
};

// The built converter, copied into the scratch program folder's Plugins.
inline void InstallBuiltConverter(const testsupport::ScratchProgramFolder& folder) {
    const auto target = folder / "Plugins" / platform::ExecutableFileName("texconv");
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(QUARNEL_PLUGINS_DIR) / target.filename(), target);
}

// Positions of the sample pack's frames (1-based).
inline constexpr std::uint32_t kDxt1Frame = 1;
inline constexpr std::uint32_t kDxt5Frame = 2;
inline constexpr std::uint32_t kRawFrame = 3;
inline constexpr std::uint32_t kSoundFrame = 4;
inline constexpr std::uint32_t kModelFrame = 5;  // beyond the frames: no such frame
inline constexpr std::uint8_t kLog2Side = 4;     // 16 x 16 textures
inline constexpr std::uint32_t kSide = 1u << kLog2Side;

// 16 x 16 textures: DXT1 (format 0x06, opaque first block), DXT5 (format 0x08) and raw, each
// naming one mip level but the DXT1 texture, which names three (only the top level is stored).
inline Bytes SampleTextureNode(std::uint32_t frame) {
    fixtures::TextureNodeSpec spec;
    spec.Log2Size(kLog2Side, kLog2Side).Mips(frame == kDxt1Frame ? 3 : 1);
    switch (frame) {
        case kDxt1Frame: {
            Bytes blocks;
            for (std::uint32_t i = 0; i < 16; ++i)
                fixtures::AppendBytes(
                    blocks,
                    fixtures::UniformColourBlock(static_cast<std::uint16_t>(0xF800 - i * 64), 0x001F, i % 4));
            return fixtures::BuildTextureNode(spec.Format(0x06).Data(blocks));
        }
        case kDxt5Frame: {
            Bytes blocks;
            for (std::uint32_t i = 0; i < 16; ++i) {
                std::array<std::uint8_t, 16> indices{};
                indices.fill(static_cast<std::uint8_t>(i % 8));
                fixtures::AppendBytes(
                    blocks, fixtures::AlphaBlock(static_cast<std::uint8_t>(255 - i * 8), 16, indices));
                fixtures::AppendBytes(
                    blocks, fixtures::UniformColourBlock(0x07E0, static_cast<std::uint16_t>(i * 2048), 1));
            }
            return fixtures::BuildTextureNode(spec.Format(0x08).Data(blocks));
        }
        default:
            return fixtures::BuildTextureNode(spec.Format(0x01).Data(fixtures::PatternBgra(kSide, kSide, 7)));
    }
}

// A LINK of a G1T with the three textures, a G1L with one ZSND sound, and a G1M model.
inline Bytes SamplePack(const Bytes& oggPayload) {
    const Bytes g1t = fixtures::BuildG1t(
        {SampleTextureNode(kDxt1Frame), SampleTextureNode(kDxt5Frame), SampleTextureNode(kRawFrame)});
    const Bytes g1l = fixtures::BuildG1l(fixtures::BuildZsnd(oggPayload));
    return fixtures::BuildLink({g1t, g1l, fixtures::BuildG1m(64, 3)});
}

// The payload of a ZSND stream: the Ogg bytes with bytes 0..255 XOR their position.
inline Bytes Scrambled(Bytes ogg) {
    for (std::size_t i = 0; i < ogg.size() && i < 256; ++i) ogg[i] ^= static_cast<std::uint8_t>(i);
    return ogg;
}

// Writes the sample pack around a fresh Ogg stream to `packPath` and loads it into `tree`;
// gives the Ogg bytes of its sound.
inline Bytes LoadSamplePack(engine::CPackTree& tree, const std::filesystem::path& packPath) {
    Bytes ogg = fixtures::EncodeOggVorbis({});
    const Bytes pack = SamplePack(Scrambled(ogg));
    testsupport::WriteFileBytes(packPath, pack);
    EXPECT_TRUE(
        tree.LoadRoot(packPath, 0, static_cast<std::uint32_t>(pack.size()), engine::ByteOrder::Little));
    EXPECT_EQ(tree.frames.size(), 4u);
    return ogg;
}

// Writes W x H BGRA pixels as a 32-bit top-down TGA file.
inline void WriteTgaPicture(const std::filesystem::path& path, const Bytes& bgra, std::uint32_t width,
                            std::uint32_t height) {
    fixtures::TgaSpec spec;
    spec.width = static_cast<std::uint16_t>(width);
    spec.height = static_cast<std::uint16_t>(height);
    spec.pixels = bgra;
    testsupport::WriteFileBytes(path, fixtures::BuildTga(spec));
}

// What a frame command works in: a scratch program folder, a folder for the files it writes, its
// scripted dialogs and memory, the boxes it showed, and the pack it works on.
struct FrameCommandScene {
    testsupport::ScratchProgramFolder program;
    testsupport::ScratchFolder out;
    testsupport::RecordingMessageSink sink;
    ScriptedFilePrompts prompts;
    content::FrameTransferMemory memory;
    engine::CPackTree tree;
};

}  // namespace frametest
