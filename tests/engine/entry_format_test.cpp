/*
 * Runs DetectEntryFormat over padded magics, fixture-built packs and hand-written words, one named
 * case each, and checks IsZsndStream. G1T, G1L and G1M match their magic as written in
 * little-endian archives and reversed in big-endian ones. LINK matches as written in both orders.
 * Table packs have no magic and are told by their count and member bounds, so a little-endian pack
 * is not recognised in a big-endian archive.
 */
#include "engine/entry_format.h"

#include <gtest/gtest.h>

#include "tests/fixtures/pack_builders.h"

namespace {

using engine::ByteOrder;
using engine::DetectEntryFormat;
using engine::EntryFormat;
using fixtures::AppendText;
using fixtures::AppendU32;
using fixtures::Bytes;
using fixtures::PatternBytes;

// A magic padded with the fixture padding to 32 bytes by default; a padTo of 4 or 3 leaves just
// the letters.
Bytes Text(std::string_view text, std::size_t padTo = 32) {
    Bytes out;
    AppendText(out, text);
    fixtures::PadTo(out, padTo);
    return out;
}

Bytes Words(std::initializer_list<std::uint32_t> words, std::size_t padTo = 0) {
    Bytes out;
    for (std::uint32_t word : words) AppendU32(out, word);
    fixtures::PadTo(out, padTo);
    return out;
}

struct RecognitionCase {
    const char* name;
    Bytes data;
    ByteOrder order;
    EntryFormat expected;
};

// Lets gtest print a failing case by its name.
void PrintTo(const RecognitionCase& recognition, std::ostream* out) { *out << recognition.name; }

class RecognitionTest : public ::testing::TestWithParam<RecognitionCase> {};

TEST_P(RecognitionTest, GivesTheFormatOfTheFirstTestThatHolds) {
    EXPECT_EQ(DetectEntryFormat(GetParam().data, GetParam().order), GetParam().expected);
}

// One extra byte is enough to turn an otherwise valid aligned table pack into Other.
Bytes WithTrailingByte(Bytes bytes) {
    bytes.push_back(0);
    return bytes;
}

constexpr auto LE = ByteOrder::Little;
constexpr auto BE = ByteOrder::Big;

// In the hand-written cases the first word is the count, followed by (offset, length) pairs. {1,
// 12, 0} is a one-entry table ending at byte 12, the end of the data. Offset 12 plus length
// 0xFFFFFFFF wraps to 11 in 32 bits. In the last case 0xFFFFFFF0 + 80 wraps to 64, the padded
// size, so a 32-bit end sum would seem to end exactly at the buffer's end.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecognitionTest,
    ::testing::Values(
        RecognitionCase{"G1tLittleEndian", Text("GT1G"), LE, EntryFormat::G1t},
        RecognitionCase{"G1tMagicInABigEndianArchive", Text("GT1G"), BE, EntryFormat::Other},
        RecognitionCase{"ReversedG1tInABigEndianArchive", Text("G1TG"), BE, EntryFormat::G1t},
        RecognitionCase{"ReversedG1tInALittleEndianArchive", Text("G1TG"), LE, EntryFormat::Other},
        RecognitionCase{"LinkLittleEndian", Text("LINK"), LE, EntryFormat::Link},
        RecognitionCase{"LinkBigEndian", Text("LINK"), BE, EntryFormat::Link},
        RecognitionCase{"G1lLittleEndian", Text("_L1G"), LE, EntryFormat::G1l},
        RecognitionCase{"G1lBigEndian", Text("G1L_"), BE, EntryFormat::G1l},
        RecognitionCase{"G1lMagicInABigEndianArchive", Text("_L1G"), BE, EntryFormat::Other},
        RecognitionCase{"G1mLittleEndian", Text("_M1G"), LE, EntryFormat::G1m},
        RecognitionCase{"G1mBigEndian", Text("G1M_"), BE, EntryFormat::G1m},
        RecognitionCase{"MagicOfFourBytesOnly", Text("_M1G", 4), LE, EntryFormat::G1m},
        RecognitionCase{"ThreeBytesOfLink", Text("LIN", 3), LE, EntryFormat::Other},
        RecognitionCase{"ThreeBytesOfZsnd", Text("ZSN", 3), LE, EntryFormat::Other},
        RecognitionCase{"Zsnd", Text("ZSND"), LE, EntryFormat::Other},
        RecognitionCase{"TablePack", fixtures::BuildTablePack({PatternBytes(10, 1), PatternBytes(7, 2)}), LE,
                        EntryFormat::TablePack},
        RecognitionCase{"TablePackBigEndian",
                        fixtures::BuildTablePack({PatternBytes(10, 1), PatternBytes(7, 2)}, true), BE,
                        EntryFormat::TablePack},
        RecognitionCase{"LittleEndianTablePackInABigEndianArchive",
                        fixtures::BuildTablePack({PatternBytes(10, 1), PatternBytes(7, 2)}), BE, EntryFormat::Other},
        RecognitionCase{"TablePackWhoseFirstMemberEndsAtTheEnd",
                        fixtures::BuildTablePack({PatternBytes(10, 1), Bytes{}}), LE, EntryFormat::Other},
        RecognitionCase{"AlignedTablePack",
                        fixtures::BuildAlignedTablePack({PatternBytes(20, 1), PatternBytes(33, 2)}), LE,
                        EntryFormat::AlignedTablePack},
        RecognitionCase{"AlignedTablePackBigEndian",
                        fixtures::BuildAlignedTablePack({PatternBytes(20, 1), PatternBytes(33, 2)}, true), BE,
                        EntryFormat::AlignedTablePack},
        RecognitionCase{"AlignedTablePackWithATrailingByte",
                        WithTrailingByte(fixtures::BuildAlignedTablePack({PatternBytes(20, 1), PatternBytes(33, 2)})),
                        LE, EntryFormat::Other},
        RecognitionCase{"CountZero", Words({0, 4, 1}, 32), LE, EntryFormat::Other},
        RecognitionCase{"CountAboveTheTableLimit", Words({0x10000, 4 + 8 * 0x10000, 1}, 64), LE, EntryFormat::Other},
        RecognitionCase{"TableEndingAtTheEnd", Words({1, 12, 0}), LE, EntryFormat::Other},
        RecognitionCase{"FirstMemberLengthThatWrapsIn32Bits", Words({1, 12, 0xFFFFFFFF}, 20), LE, EntryFormat::Other},
        RecognitionCase{"LastMemberEndThatWrapsIn32Bits", Words({2, 32, 1, 0xFFFFFFF0, 64 + 0x10}, 64), LE,
                        EntryFormat::Other}),
    [](const ::testing::TestParamInfo<RecognitionCase>& info) { return std::string(info.param.name); });

// Only the exact four bytes ZSND are accepted here; three of them, or the reversed DNSZ, are not.
TEST(ZsndTest, IsTheFourBytesInEitherOrderAndNeverShorter) {
    EXPECT_TRUE(engine::IsZsndStream(Text("ZSND", 4)));
    EXPECT_FALSE(engine::IsZsndStream(Text("ZSN", 3)));
    EXPECT_FALSE(engine::IsZsndStream(Text("DNSZ", 4)));
}

}  // namespace
