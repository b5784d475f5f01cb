/*
 * Checks the in-place JSON reader and its zone pool. The reader tests cover error codes together
 * with the offset where reading stopped, the number rule, relaxed separators, unescaping strings
 * inside the source buffer, the nesting limit, and the exact value words of literals. Parse copies
 * the text into a NUL-terminated buffer that string values point into, so that buffer must outlive
 * every value read from it. Nodes walks a container's children along their next links. The pool
 * tests look at how many zones are held and how much of the head zone is used.
 */
#include "workbench/core/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using workbench::JsonError;
using workbench::JsonNode;
using workbench::JsonTag;
using workbench::JsonValue;
using workbench::JsonZonePool;

namespace {

struct Parsed {
    std::vector<char> text;  // keeps the strings alive
    JsonError error = JsonError::Ok;
    // This is the distance from the start of text to the point where the reader stopped, whether
    // it succeeded or failed.
    std::ptrdiff_t endOffset = 0;
    JsonValue value;
};

Parsed Parse(const std::string& source, JsonZonePool& pool) {
    Parsed parsed;
    parsed.text.assign(source.begin(), source.end());
    // The reader gets only a char pointer, so this terminating NUL marks the end of the input.
    parsed.text.push_back('\0');
    char* end = nullptr;
    parsed.error = workbench::ParseJsonInSitu(parsed.text.data(), end, parsed.value, pool);
    // The end pointer is turned into an offset so that cases can state positions as plain numbers.
    parsed.endOffset = end - parsed.text.data();
    return parsed;
}

std::vector<const JsonNode*> Nodes(const JsonValue& value) {
    std::vector<const JsonNode*> nodes;
    for (const JsonNode* node = value.ToNode(); node != nullptr; node = node->next) nodes.push_back(node);
    return nodes;
}

// The numbers as the reader computes them: digits times ten, fractions by repeated tenths.
double TenthsScaled(double integer, std::initializer_list<int> fractionDigits) {
    // For example, TenthsScaled(1, {2, 5}) adds 2 × 0.1 and then 5 × 0.01 to reach 1.25, rounding
    // in double at each step. So "0.3" is expected as 3 × 0.1, which need not equal the literal
    // 0.3.
    double scale = 1;
    for (int digit : fractionDigits) {
        scale *= 0.1;
        integer += digit * scale;
    }
    return integer;
}

}  // namespace

// The end offset points at the offending character or at the end of the input. Text after one
// complete value is left unread, so "1 2" succeeds with offset 1 and "[1]]" with offset 3.
// Comments, single quotes, a leading byte-order mark and capitalised literals are all rejected at
// offset 0.
TEST(JsonReader, ErrorCodesAndPositions) {
    struct Case {
        std::string text;
        JsonError error;
        std::ptrdiff_t endOffset;
    };
    const std::vector<Case> cases = {
        {"", JsonError::BreakingBad, 0},
        {"   ", JsonError::BreakingBad, 3},
        {"[", JsonError::BreakingBad, 0},
        {"[1", JsonError::BreakingBad, 1},
        {"[1 ", JsonError::BreakingBad, 3},
        {"-", JsonError::BadNumber, 1},
        {"-x", JsonError::BadNumber, 1},
        {"+1", JsonError::UnexpectedCharacter, 0},
        {".5", JsonError::UnexpectedCharacter, 0},
        {"1x", JsonError::BadNumber, 1},
        {"0x10", JsonError::BadNumber, 1},
        {"[,1]", JsonError::UnexpectedCharacter, 1},
        {"[1,,2]", JsonError::UnexpectedCharacter, 3},
        {"{\"a\"}", JsonError::UnexpectedCharacter, 4},
        {"{1:2}", JsonError::UnquotedKey, 1},
        {"{\"a\"::1}", JsonError::UnexpectedCharacter, 5},
        {"[1:2]", JsonError::UnexpectedCharacter, 2},
        {"[1}", JsonError::MismatchBracket, 2},
        {"{\"a\":1]", JsonError::MismatchBracket, 6},
        {"]", JsonError::StackUnderflow, 0},
        {"tru", JsonError::BadIdentifier, 0},
        {"nul", JsonError::BadIdentifier, 0},
        {"[falsey]", JsonError::BadIdentifier, 1},
        {"True", JsonError::UnexpectedCharacter, 0},
        {"// note\n[]", JsonError::UnexpectedCharacter, 0},
        {"/* note */[]", JsonError::UnexpectedCharacter, 0},
        {"'a'", JsonError::UnexpectedCharacter, 0},
        {"\"a\\x\"", JsonError::BadString, 3},
        {"\"\\u12g4\"", JsonError::BadString, 5},
        {"\"\\u12", JsonError::BadString, 5},
        {"\"ab\\", JsonError::BadString, 4},
        {"\"ab\"c", JsonError::BadString, 4},
        {"\xEF\xBB\xBF[]", JsonError::UnexpectedCharacter, 0},
        {"1 2", JsonError::Ok, 1},
        {"[1]]", JsonError::Ok, 3},
    };
    for (const Case& c : cases) {
        JsonZonePool pool;
        const Parsed parsed = Parse(c.text, pool);
        EXPECT_EQ(parsed.error, c.error) << "text: " << c.text;
        EXPECT_EQ(parsed.endOffset, c.endOffset) << "text: " << c.text;
    }
}

TEST(JsonReader, NumbersFollowTheDigitByDigitRule) {
    struct Case {
        std::string text;
        double value;
    };
    // Leading zeros, a bare minus before the point, a trailing point and an exponent with no
    // digits are all accepted. For example, 2E+2 gives 200.
    const std::vector<Case> cases = {
        {"1", 1},
        {"-.5", -0.5},
        {"1.", 1},
        {"1e", 1},
        {"2E+2", 200},
        {"007", 7},
        {"0.3", TenthsScaled(0, {3})},
        {"1.25e-1", TenthsScaled(1, {2, 5}) * 0.1},
    };
    for (const Case& c : cases) {
        JsonZonePool pool;
        const Parsed parsed = Parse(c.text, pool);
        ASSERT_EQ(parsed.error, JsonError::Ok) << c.text;
        ASSERT_TRUE(parsed.value.IsNumber()) << c.text;
        EXPECT_EQ(parsed.value.ToNumber(), c.value) << c.text;
    }
}

// A blank separates elements just as a comma does, and a trailing comma adds no element. Inside an
// object, a blank may take the place of the colon.
TEST(JsonReader, SeparatorsAreOptionalAndTrailingCommasAccepted) {
    JsonZonePool pool;
    for (const std::string text : {"[1 2]", "[1,2]"}) {
        const Parsed parsed = Parse(text, pool);
        ASSERT_EQ(parsed.error, JsonError::Ok);
        const auto nodes = Nodes(parsed.value);
        ASSERT_EQ(nodes.size(), 2u) << text;
        EXPECT_EQ(nodes[1]->value.ToNumber(), 2);
    }
    EXPECT_EQ(Nodes(Parse("[1,]", pool).value).size(), 1u);
    for (const std::string text : {"{\"a\" 1}", "{\"a\":1}"}) {
        const Parsed parsed = Parse(text, pool);
        ASSERT_EQ(parsed.error, JsonError::Ok);
        ASSERT_EQ(parsed.value.Tag(), JsonTag::Object);
        const auto nodes = Nodes(parsed.value);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_STREQ(static_cast<const workbench::JsonMember*>(nodes[0])->key, "a");
    }
}

TEST(JsonReader, EmptyContainersAndLiteralsHaveTheirWords) {
    JsonZonePool pool;
    // Each empty container and each literal is pinned to an exact 64-bit word, as returned by
    // Word().
    EXPECT_EQ(Parse("[]", pool).value.Word(), 0x7FF9000000000000ULL);
    EXPECT_EQ(Parse("{}", pool).value.Word(), 0x7FF9800000000000ULL);
    EXPECT_EQ(Parse("true", pool).value.Word(), 0x7FFA000000000000ULL);
    EXPECT_EQ(Parse("false", pool).value.Word(), 0x7FFA800000000000ULL);
    EXPECT_EQ(Parse("null", pool).value.Word(), 0x7FFF800000000000ULL);
}

// Thirty-two open brackets are the deepest nesting the reader accepts. The thirty-third, at offset
// 32, gives StackOverflow.
TEST(JsonReader, NestingStopsAtThirtyTwoLevels) {
    JsonZonePool pool;
    EXPECT_EQ(Parse(std::string(32, '[') + std::string(32, ']'), pool).error, JsonError::Ok);
    const Parsed deeper = Parse(std::string(33, '[') + std::string(33, ']'), pool);
    EXPECT_EQ(deeper.error, JsonError::StackOverflow);
    EXPECT_EQ(deeper.endOffset, 32);
}

TEST(JsonReader, StringsAreUnescapedInPlace) {
    struct Case {
        std::string text;
        std::string value;
    };
    // Raw control characters pass through unchanged. Each half of a surrogate pair is written as
    // its own three-byte sequence. A string left unclosed at the end of the input is still
    // accepted.
    const std::vector<Case> cases = {
        {"\"a\tb\x01\"", "a\tb\x01"},
        {"\"\\u00e9\"", "\xC3\xA9"},
        {"\"\\u4e2d\"", "\xE4\xB8\xAD"},
        {"\"\\ud83d\\ude00\"", "\xED\xA0\xBD\xED\xB8\x80"},
        {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t"},
        {"\"abc", "abc"},
        {"\"a\\n", "a\n"},
    };
    for (const Case& c : cases) {
        JsonZonePool pool;
        const Parsed parsed = Parse(c.text, pool);
        ASSERT_EQ(parsed.error, JsonError::Ok) << c.text;
        ASSERT_EQ(parsed.value.Tag(), JsonTag::String) << c.text;
        EXPECT_EQ(std::string(parsed.value.ToString()), c.value) << c.text;
    }
}

// Keys are not merged: both members named k stay, in the order of the source.
TEST(JsonReader, DuplicateKeysAreAllKeptInOrder) {
    JsonZonePool pool;
    const Parsed parsed = Parse("{\"k\":1,\"k\":2}", pool);
    const auto nodes = Nodes(parsed.value);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->value.ToNumber(), 1);
    EXPECT_EQ(nodes[1]->value.ToNumber(), 2);
}

// Codes 0 to 10 have texts. Any code outside that range, including a negative one, reads as
// unknown.
TEST(JsonReader, ErrorTextsAndUnknownCodes) {
    EXPECT_STREQ(workbench::JsonErrorText(0), "ok");
    EXPECT_STREQ(workbench::JsonErrorText(9), "breaking bad");
    EXPECT_STREQ(workbench::JsonErrorText(10), "allocation failure");
    EXPECT_STREQ(workbench::JsonErrorText(11), "unknown");
    EXPECT_STREQ(workbench::JsonErrorText(-1), "unknown");
}

// HeadUsed reports 16 bytes more than the requests, with each request taking 8 bytes. So 510
// requests make 4080 bytes and read as 4096, which fills the head, and the next 90 requests need a
// second zone.
TEST(JsonZonePool, SmallRequestsFillZonesAndBigOnesStandBehindTheHead) {
    JsonZonePool pool;
    for (int i = 0; i < 510; ++i) ASSERT_NE(pool.Allocate(1 + i % 8), nullptr);
    EXPECT_EQ(pool.ZoneCount(), 1u);
    EXPECT_EQ(pool.HeadUsed(), 4096u);
    for (int i = 510; i < 600; ++i) ASSERT_NE(pool.Allocate(8), nullptr);
    EXPECT_EQ(pool.ZoneCount(), 2u);

    // After FreeAll no zone is held. The 5000-byte request gets its own zone behind the head, so
    // the next small request lands right after the first one, at small + 8. The head then reads 16
    // + 8 + 8 = 32.
    pool.FreeAll();
    EXPECT_EQ(pool.ZoneCount(), 0u);
    auto* small = static_cast<char*>(pool.Allocate(8));
    ASSERT_NE(pool.Allocate(5000), nullptr);
    EXPECT_EQ(pool.ZoneCount(), 2u);
    auto* next = static_cast<char*>(pool.Allocate(8));
    EXPECT_EQ(next, small + 8);
    EXPECT_EQ(pool.HeadUsed(), 32u);
}

// With no zone allowed, the first allocation fails. The reader reports the failure at offset 1,
// inside the array.
TEST(JsonZonePool, ARefusedZoneIsAnAllocationFailure) {
    JsonZonePool pool;
    pool.SetZoneLimitForTests(0);
    const Parsed parsed = Parse("[1]", pool);
    EXPECT_EQ(parsed.error, JsonError::AllocationFailure);
    EXPECT_EQ(parsed.endOffset, 1);
}
