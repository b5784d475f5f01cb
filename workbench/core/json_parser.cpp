/*
 * Parses JSON text in place, using an explicit stack of open containers instead of recursion. Each
 * token either opens a level, closes one into a completed value, or completes a scalar. Completed
 * values are appended to the innermost level, and an object level alternates between waiting for a
 * key and pairing that key with the next value. Nodes come from the zone pool and form a circular
 * list per level, so an append takes constant time. Strings are unescaped over the input, so the
 * text must stay alive and writable while the values are used.
 */
#include <array>
#include <memory>

#include "workbench/core/json_reader.h"

namespace workbench {
namespace {

// Space, and the control characters tab, line feed, vertical tab, form feed and carriage return
// (0x09 to 0x0D).
bool IsWhitespace(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The terminating zero counts as a delimiter, so a value may end exactly at the end of the text.
bool IsDelimiter(char c) {
    return c == '\0' || IsWhitespace(c) || c == ',' || c == ':' || c == ']' || c == '}';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal digits scaled by repeated multiplication, as the table files were written for.
double ReadNumber(char* start, char*& after) {
    char* s = start;
    const bool negative = *s == '-';
    if (negative) ++s;
    double result = 0;
    while (IsDigit(*s)) result = result * 10 + (*s++ - '0');
    if (*s == '.') {
        ++s;
        double scale = 1;
        while (IsDigit(*s)) {
            // Each fraction digit is scaled by a running power of 0.1: "0.25" gives 0.2 + 0.05.
            scale *= 0.1;
            result += (*s++ - '0') * scale;
        }
    }
    // An exponent with no digits leaves an exponent of 0 and a power of 1, so "1e" reads as 1.
    if (*s == 'e' || *s == 'E') {
        ++s;
        double factor = 10;
        if (*s == '+') {
            ++s;
        } else if (*s == '-') {
            ++s;
            factor = 0.1;
        }
        std::uint32_t exponent = 0;
        while (IsDigit(*s)) exponent = exponent * 10 + static_cast<std::uint32_t>(*s++ - '0');
        double power = 1;
        // Binary exponentiation: for an exponent of 5 (binary 101), power multiplies factor^1 and
        // factor^4, giving 10 × 10000 = 100000.
        for (; exponent != 0; exponent >>= 1, factor *= factor) {
            if (exponent & 1) power *= factor;
        }
        result *= power;
    }
    // `after` stops at the first character that is not part of the number; the caller checks that
    // it is a delimiter.
    after = s;
    return negative ? -result : result;
}

void WriteUtf8(char*& out, unsigned code) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Unescapes the string whose content starts at `s` over itself; `s` ends past the closing quote.
JsonError ReadString(char*& s, char*& end) {
    char* out = s;
    while (*s != '\0') {
        const char c = *s;
        if (c == '"') {
            *out = '\0';
            ++s;
            // A closing quote must be followed by a delimiter, so "ab"x fails with end at the x.
            return IsDelimiter(*s) ? JsonError::Ok : (end = s, JsonError::BadString);
        }
        if (c != '\\') {
            *out++ = c;
            ++s;
            continue;
        }
        const char escape = *++s;
        switch (escape) {
            case '"':
            case '\\':
            case '/':
                *out++ = escape;
                break;
            case 'b':
                *out++ = '\b';
                break;
            case 'f':
                *out++ = '\f';
                break;
            case 'n':
                *out++ = '\n';
                break;
            case 'r':
                *out++ = '\r';
                break;
            case 't':
                *out++ = '\t';
                break;
            case 'u': {
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = HexValue(*++s);
                    if (digit < 0) {
                        end = s;
                        return JsonError::BadString;
                    }
                    code = code * 16 + static_cast<unsigned>(digit);
                }
                WriteUtf8(out, code);
                break;
            }
            // Any other escape letter, such as \x, fails with end at that letter.
            default:
                end = s;
                return JsonError::BadString;
        }
        ++s;
    }
    // A string cut off by the end of the text ends there.
    *out = '\0';
    return JsonError::Ok;
}

// The caller has set `end` at the first letter and moved `s` past it. The whole word must match
// and be followed by a delimiter, so "nul" and "nullx" both fail. On a match, `s` moves past the
// word.
JsonError ReadLiteral(char*& s, char*& end, JsonValue& out) {
    struct Literal {
        const char* word;
        JsonTag tag;
    };
    static constexpr std::array<Literal, 3> kLiterals{
        {{"true", JsonTag::True}, {"false", JsonTag::False}, {"null", JsonTag::Null}}};
    for (const Literal& literal : kLiterals) {
        // Only the literal with the matching first letter is tried, and a mismatch further into
        // the word fails at once.
        if (*end != literal.word[0]) continue;
        char* p = end;
        const char* w = literal.word;
        while (*w != '\0' && *p == *w) {
            ++p;
            ++w;
        }
        if (*w != '\0' || !IsDelimiter(*p)) return JsonError::BadIdentifier;
        out = JsonValue(literal.tag, nullptr);
        s = p;
        return JsonError::Ok;
    }
    return JsonError::BadIdentifier;
}

// One open container; for an object, `key` holds the key whose value has not arrived yet.
struct Level {
    JsonTag tag = JsonTag::Array;
    JsonNode* tail = nullptr;  // last node of the ring, whose link points at the first
    const char* key = nullptr;
};

// Inserting after the tail keeps the ring in order: a ring a→b→a with tail b becomes a→b→c→a after
// c is appended, and c becomes the tail.
JsonNode* AppendToRing(JsonNode* tail, JsonNode* node) {
    if (tail == nullptr) {
        node->next = node;
    } else {
        node->next = tail->next;
        tail->next = node;
    }
    return node;
}

// Cuts the ring after the tail, so the list runs from first to last and ends in null; an empty
// container gets a null payload.
JsonValue CloseRing(const Level& level) {
    if (level.tail == nullptr) return JsonValue(level.tag, nullptr);
    JsonNode* first = level.tail->next;
    level.tail->next = nullptr;
    return JsonValue(level.tag, first);
}

}  // namespace

JsonError ParseJsonInSitu(char* text, char*& end, JsonValue& value, JsonZonePool& pool) {
    // A fixed stack of kJsonStackSize levels, so nesting any deeper is refused as StackOverflow.
    std::array<Level, kJsonStackSize> levels;
    int depth = -1;
    // True only right after a completed value; ',' and ':' both need it, so "[,1]" and "[1,,2]"
    // fail.
    bool separatorAllowed = false;
    char* s = text;
    end = text;

    while (*s != '\0') {
        while (IsWhitespace(*s)) ++s;
        // `end` marks the start of the current token, which is where most errors are reported.
        end = s;
        if (*s == '\0') break;
        JsonValue completed;
        const char first = *s++;
        switch (first) {
            case '-':
                // A minus must be followed by a digit or a dot, so "-.5" is accepted and reads as
                // -0.5.
                if (!IsDigit(*s) && *s != '.') {
                    end = s;
                    return JsonError::BadNumber;
                }
                [[fallthrough]];
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                // Reads from `end`, the start of the token with any minus sign, and leaves `s`
                // just past the number.
                completed = JsonValue(ReadNumber(end, s));
                if (!IsDelimiter(*s)) {
                    end = s;
                    return JsonError::BadNumber;
                }
                break;
            case '"': {
                // The address of the string must fit the 47 payload bits before it is boxed.
                if (!JsonValue::CanHold(s)) return JsonError::AllocationFailure;
                // The value points at the start of the content, which ReadString then unescapes in
                // place, so the pointer stays valid.
                completed = JsonValue(JsonTag::String, s);
                const JsonError error = ReadString(s, end);
                if (error != JsonError::Ok) return error;
                break;
            }
            case 't':
            case 'f':
            case 'n': {
                const JsonError error = ReadLiteral(s, end, completed);
                if (error != JsonError::Ok) return error;
                break;
            }
            case '[':
            case '{':
                // depth starts at -1 at the top level, so depth + 1 equal to kJsonStackSize means
                // every level is in use.
                if (depth + 1 == kJsonStackSize) return JsonError::StackOverflow;
                levels[++depth] = Level{first == '{' ? JsonTag::Object : JsonTag::Array, nullptr, nullptr};
                separatorAllowed = false;
                // The completion step is skipped: a container becomes a value only when it closes.
                continue;
            case ']':
            case '}': {
                if (depth < 0) return JsonError::StackUnderflow;
                const JsonTag closes = first == '}' ? JsonTag::Object : JsonTag::Array;
                if (levels[depth].tag != closes) return JsonError::MismatchBracket;
                // An object that closes while a key still waits for its value, as in {"a"} or
                // {"a":}, fails.
                if (first == '}' && levels[depth].key != nullptr) return JsonError::UnexpectedCharacter;
                completed = CloseRing(levels[depth]);
                --depth;
                break;
            }
            case ',':
                // A comma is refused between a key and its value.
                if (!separatorAllowed || depth < 0 || levels[depth].key != nullptr)
                    return JsonError::UnexpectedCharacter;
                separatorAllowed = false;
                continue;
            case ':':
                // A colon is accepted only right after a key.
                if (!separatorAllowed || depth < 0 || levels[depth].key == nullptr)
                    return JsonError::UnexpectedCharacter;
                separatorAllowed = false;
                continue;
            default:
                return JsonError::UnexpectedCharacter;
        }

        // Neither separator is required, so {"a" 1} and [1 2] parse as if it were there; the
        // checks above only refuse a separator in the wrong place.
        separatorAllowed = true;
        // A completed top-level value ends the parse at once; the text after it is not examined,
        // and `end` tells the caller where parsing stopped.
        if (depth < 0) {
            end = s;
            value = completed;
            return JsonError::Ok;
        }
        Level& level = levels[depth];
        if (level.tag == JsonTag::Object) {
            if (level.key == nullptr) {
                // Keys must be strings, so {1:2} fails as UnquotedKey.
                if (completed.Tag() != JsonTag::String) return JsonError::UnquotedKey;
                level.key = completed.ToString();
                continue;
            }
            void* space = pool.Allocate(sizeof(JsonMember));
            // Pool memory must also fit the payload bits, because the container's value stores the
            // address of its first node.
            if (space == nullptr || !JsonValue::CanHold(space)) return JsonError::AllocationFailure;
            // construct_at starts the object's lifetime in the raw pool memory.
            JsonMember* member = std::construct_at(static_cast<JsonMember*>(space));
            member->value = completed;
            member->key = level.key;
            level.key = nullptr;
            level.tail = AppendToRing(level.tail, member);
        } else {
            void* space = pool.Allocate(sizeof(JsonNode));
            if (space == nullptr || !JsonValue::CanHold(space)) return JsonError::AllocationFailure;
            JsonNode* node = std::construct_at(static_cast<JsonNode*>(space));
            node->value = completed;
            level.tail = AppendToRing(level.tail, node);
        }
    }
    // Running out of text while a container is still open, or with no value at all, fails: "[1,2",
    // "" and whitespace alone all end here.
    return JsonError::BreakingBad;
}

}  // namespace workbench
