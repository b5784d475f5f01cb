// Packs and members stored with "LWC", through the stand-in codec library.
#include <gtest/gtest.h>

#include "engine/codec_library.h"
#include "tests/engine/pack_test_support.h"
#include "tests/fixtures/codec_containers.h"
#include "tests/fixtures/pack_builders.h"

namespace {

using engine::CompressionKind;
using fixtures::Bytes;

Bytes Sound(std::uint32_t seed) { return fixtures::BuildZsnd(fixtures::CompressibleBytes(2000, seed)); }

// A program folder whose Plugins folder holds no codec library.
struct NoCodecLibraryTest : packtest::PackFixture {
    void SetUp() override {
        PackFixture::SetUp();
        engine::UnloadCodecPluginForTests();
    }
    void TearDown() override {
        engine::UnloadCodecPluginForTests();
        PackFixture::TearDown();
    }
    testsupport::ScratchProgramFolder program;
};

struct LwcPackTest : NoCodecLibraryTest {
    void SetUp() override {
        NoCodecLibraryTest::SetUp();
        std::filesystem::create_directories(program / "Plugins");
        std::filesystem::copy_file(QUARNEL_CODEC_STUB, engine::CodecLibraryPath());
        engine::LoadCodecPlugin();
        ASSERT_TRUE(engine::CodecLibraryBound());
    }
};

TEST_F(LwcPackTest, LwcRootsAndMembersLoadAndAreWrittenBackWithLwc) {
    const Bytes g1t = fixtures::BuildG1t({fixtures::CompressibleBytes(3000, 1), fixtures::CompressibleBytes(3000, 2)});
    ASSERT_TRUE(Load(fixtures::BuildStubLwcEntry(fixtures::BuildLink({fixtures::BuildStubLwcEntry(g1t), Sound(3)}))));
    EXPECT_EQ(packtest::Shape(tree.root), "LINK[G1T[T,T],SND]");
    EXPECT_EQ(tree.root.compression, CompressionKind::Lwc);
    EXPECT_EQ(tree.root.children[0].compression, CompressionKind::Lwc);

    ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[1], fixtures::CompressibleBytes(5000, 4)));
    const Bytes saved = SaveAndRead();
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(tree.root.compression, CompressionKind::Lwc);
    EXPECT_EQ(tree.root.children[0].compression, CompressionKind::Lwc);
    EXPECT_EQ(tree.root.children[0].children[1].data, fixtures::CompressibleBytes(5000, 4));
    EXPECT_EQ(tree.root.children[1].data, Sound(3));
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(NoCodecLibraryTest, LwcMembersStayAsStoredAndAreWrittenBackUnchanged) {
    const Bytes member = fixtures::BuildStubLwcEntry(fixtures::BuildG1t({fixtures::CompressibleBytes(3000, 1)}));
    const Bytes pack = fixtures::BuildLink({member, Sound(3)});
    ASSERT_TRUE(Load(pack));
    EXPECT_EQ(packtest::Shape(tree.root), "LINK[raw,SND]");
    EXPECT_EQ(tree.root.children[0].data, member);
    ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[0], Sound(4)));
    ASSERT_TRUE(Load(SaveAndRead()));
    EXPECT_EQ(tree.root.children[0].data, member);
    EXPECT_EQ(sink.shown.size(), 1u);
}

}  // namespace
