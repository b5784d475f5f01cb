// Containers whose counts, offsets or lengths do not fit their bytes stay one raw leaf with
// their bytes unaltered; nothing is read outside a buffer (run under the sanitizers).
#include <gtest/gtest.h>

#include "tests/engine/pack_test_support.h"
#include "tests/fixtures/pack_builders.h"

namespace {

using engine::PackNodeKind;
using fixtures::Bytes;
using fixtures::PatternBytes;
using fixtures::SetU32;

// A ZSND stream of 40 pattern bytes. As a sibling it loads as the SND leaf that the Shape string
// below expects.
Bytes Sound(std::uint32_t seed) { return fixtures::BuildZsnd(PatternBytes(40, seed)); }

// Changed and Truncated take the bytes by value, so each damaged case starts from a fresh fixture.
Bytes Changed(Bytes bytes, std::size_t at, std::uint32_t value) {
    SetU32(bytes, at, value);
    return bytes;
}

Bytes Truncated(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// G1T with 2 textures: count at 16, table at 36, header 44 bytes.
Bytes TwoTextures() { return fixtures::BuildG1t({PatternBytes(20, 1), PatternBytes(30, 2)}); }
// LINK with its table at 32: entries at 32 and 40, members from 48.
Bytes TwoLinkMembers() { return fixtures::BuildLink({PatternBytes(20, 1), PatternBytes(30, 2)}); }
// Table pack: entries (4, 8) and (12, 16), members from 20.
Bytes TwoTableMembers() { return fixtures::BuildTablePack({PatternBytes(20, 1), PatternBytes(30, 2)}); }
// Aligned table pack of three: entries at 4, 12 and 20, members from 32.
Bytes ThreeAlignedMembers() {
    return fixtures::BuildAlignedTablePack({PatternBytes(20, 1), PatternBytes(30, 2), PatternBytes(9, 3)});
}

struct DamagedCase {
    const char* name;
    Bytes bytes;
};

// gtest prints a parameter through this PrintTo, so a failing case shows its name rather than a
// dump of its bytes.
void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

class DamagedContainerTest : public packtest::PackFixture, public ::testing::WithParamInterface<DamagedCase> {};

// A damaged container still loads, but its root is one raw node holding the input unchanged, with
// no frames, and saving writes the same bytes back.
TEST_P(DamagedContainerTest, StaysOneRawLeafWithItsBytes) {
    const Bytes& bytes = GetParam().bytes;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(tree.root.kind, PackNodeKind::Raw);
    EXPECT_EQ(tree.root.data, bytes);
    EXPECT_TRUE(tree.frames.empty());
    EXPECT_EQ(SaveAndRead(), bytes);
}

// Placed as a LINK's first member, the bytes stay raw while the ZSND beside them is still
// recognised. One bad member does not stop its siblings being split.
TEST_P(DamagedContainerTest, StaysRawAsAMemberWhileItsSiblingsAreSplit) {
    ASSERT_TRUE(Load(fixtures::BuildLink({GetParam().bytes, Sound(1)})));
    EXPECT_EQ(packtest::Shape(tree.root), "LINK[raw,SND]");
    EXPECT_EQ(tree.root.children[0].data, GetParam().bytes);
}

// In the LINK, 40 and 44 are the second member's offset and length, so a length of 31 reaches one
// byte past its 30 bytes. Offset 48 with length 50 makes the two members claim 20 + 50 = 70 bytes
// where 50 were built. A G1T count of 40 needs 160 table bytes from 36, where the built table
// takes 8.
INSTANTIATE_TEST_SUITE_P(
    Corpus, DamagedContainerTest,
    ::testing::Values(
        DamagedCase{"G1tCountZero", Changed(TwoTextures(), 16, 0)},
        DamagedCase{"G1tCountLargerThanItsBytes", Changed(TwoTextures(), 16, 40)},
        DamagedCase{"G1tCountHuge", Changed(TwoTextures(), 16, 0xFFFFFFFF)},
        DamagedCase{"G1tOffsetsDescending", Changed(TwoTextures(), 40, 4)},
        DamagedCase{"G1tOffsetPastTheEnd", Changed(TwoTextures(), 40, 1000)},
        DamagedCase{"G1tFirstTextureInsideTheTable", Changed(TwoTextures(), 36, 4)},
        DamagedCase{"G1tTruncatedTable", Truncated(TwoTextures(), 38)},
        DamagedCase{"LinkCountZero", Changed(TwoLinkMembers(), 4, 0)},
        DamagedCase{"LinkCountLargerThanItsBytes", Changed(TwoLinkMembers(), 4, 100000)},
        DamagedCase{"LinkOffsetPastTheEnd", Changed(TwoLinkMembers(), 40, 0xFFFFFFF0)},
        DamagedCase{"LinkLengthPastTheEnd", Changed(TwoLinkMembers(), 44, 31)},
        DamagedCase{"LinkMemberInsideTheHeader", Changed(TwoLinkMembers(), 40, 8)},
        DamagedCase{"LinkFirstMemberInsideTheTable", Changed(TwoLinkMembers(), 32, 40)},
        DamagedCase{"LinkOverlappingMembersLargerThanTheData", Changed(Changed(TwoLinkMembers(), 40, 48), 44, 50)},
        DamagedCase{"LinkTooShortForItsTablePlace", Bytes{'L', 'I', 'N', 'K', 1, 0, 0, 0, 0, 0}},
        DamagedCase{"TablePackSecondMemberPastTheEnd", Changed(TwoTableMembers(), 16, 31)},
        DamagedCase{"TablePackSecondMemberInsideTheTable", Changed(TwoTableMembers(), 12, 2)},
        DamagedCase{"TablePackOverlappingMembersLargerThanTheData", Changed(Changed(TwoTableMembers(), 12, 20), 16, 50)},
        DamagedCase{"AlignedTablePackMiddleMemberPastTheEnd", Changed(ThreeAlignedMembers(), 16, 0x7FFFFFFF)},
        DamagedCase{"G1lTotalBelowItsHeader", Changed(fixtures::BuildG1l(Sound(1)), 8, 27)},
        DamagedCase{"G1lStreamPastTheEnd", Changed(fixtures::BuildG1l(Sound(1)), 8, 1000)},
        DamagedCase{"G1lOtherHeaderLength", Changed(Changed(fixtures::BuildG1l(Sound(1)), 12, 32), 24, 32)},
        DamagedCase{"G1lStreamNotBehindTheHeader", Changed(fixtures::BuildG1l(Sound(1)), 24, 30)},
        DamagedCase{"G1lHeaderOnly", Bytes{'_', 'L', '1', 'G', '0', '0', '0', '0', 28, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Every fixture of this pack, cut at every length and with every word replaced by values that
// break its fields, loads and saves without touching bytes it does not own.
struct MutationTest : packtest::PackFixture {
    // Nests each container kind: a LINK with its table at 16 holds a G1T, a table pack of a G1L
    // and a G1M, and an aligned table pack holding the G1T again. Cuts and changed words therefore
    // land in inner headers as well as outer ones.
    static Bytes Nested() {
        const Bytes g1t = fixtures::BuildG1t({PatternBytes(9, 1), PatternBytes(17, 2)});
        const Bytes table = fixtures::BuildTablePack({fixtures::BuildG1l(Sound(3)), fixtures::BuildG1m(8, 4)});
        const Bytes aligned = fixtures::BuildAlignedTablePack({Sound(5), g1t, PatternBytes(3, 6)});
        return fixtures::BuildLink({g1t, table, aligned}, fixtures::LinkTablePlace::At16);
    }

    // A load that fails is allowed. One that succeeds must resolve every frame, keep a raw root
    // byte for byte equal to the input, and save. These ASSERTs return only from this helper, so
    // the calling loop goes on to its next input.
    void LoadAndSave(const Bytes& bytes) {
        if (!Load(bytes)) return;
        for (const engine::PackLocator& frame : tree.frames) ASSERT_NE(tree.Resolve(frame), nullptr);
        if (tree.root.kind == PackNodeKind::Raw) {
            ASSERT_EQ(tree.root.data, bytes);
        }
        ASSERT_TRUE(tree.SaveToFile(savedPath));
    }
};

// Every length from 0 to one byte short of the whole, so each header field and record is cut at
// each byte.
TEST_F(MutationTest, TruncatedAtEveryLength) {
    const Bytes whole = Nested();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        LoadAndSave(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    }
}

// Each 4-byte-aligned word takes nine values. 0, 1 and 16 serve as small counts and offsets, and
// size - 1 to size + 1 sit around the end. 0x7FFFFFFF, 0xFFFFFFF0 and 0xFFFFFFFF make offset plus
// length overflow 32 bits.
TEST_F(MutationTest, EveryWordReplacedByBreakingValues) {
    const Bytes whole = Nested();
    const std::uint32_t size = static_cast<std::uint32_t>(whole.size());
    for (std::size_t at = 0; at + 4 <= whole.size(); at += 4) {
        for (std::uint32_t value : {0u, 1u, 16u, size - 1, size, size + 1, 0x7FFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(testing::Message() << "word at " << at << " = " << value);
            LoadAndSave(Changed(whole, at, value));
        }
    }
    // The fixture's sink collects over all these loads, so no mutation may show any message.
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
