#pragma once
// A lenient in-place JSON reader: strings are unescaped where they stand in the caller's text,
// containers are singly linked node lists carved from a zone pool, and every value is one
// NaN-boxed 64-bit word.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace workbench {

enum class JsonTag : std::uint32_t {
    Number = 0,
    String = 1,
    Array = 2,
    Object = 3,
    True = 4,
    False = 5,
    Null = 0xF,
};

struct JsonNode;

class JsonValue {
  public:
    static constexpr std::uint64_t kTagBase = 0x7FF8000000000000ULL;
    static constexpr std::uint64_t kPayloadMask = 0x7FFFFFFFFFFFULL;

    JsonValue() : m_word(Tagged(JsonTag::Null, 0)) {}
    explicit JsonValue(double number);
    JsonValue(JsonTag tag, const void* payload);

    static constexpr std::uint64_t Tagged(JsonTag tag, std::uint64_t payload) {
        return kTagBase | (static_cast<std::uint64_t>(tag) << 47) | payload;
    }
    // Whether an address fits the 47 payload bits.
    static bool CanHold(const void* pointer);

    std::uint64_t Word() const { return m_word; }
    bool IsNumber() const { return static_cast<std::int64_t>(m_word) <= static_cast<std::int64_t>(kTagBase); }
    JsonTag Tag() const;
    double ToNumber() const;
    const char* ToString() const;    // null unless a string
    const JsonNode* ToNode() const;  // the first node of an array or object, null when empty

  private:
    std::uint64_t m_word;
};

struct JsonNode {
    JsonValue value;
    JsonNode* next = nullptr;
};

// Object members carry their key behind the array node's fields.
struct JsonMember : JsonNode {
    const char* key = nullptr;
};

class JsonZonePool {
  public:
    static constexpr std::size_t kZoneSize = 4096;
    static constexpr std::size_t kHeaderSize = 16;

    JsonZonePool() = default;
    JsonZonePool(const JsonZonePool&) = delete;
    JsonZonePool& operator=(const JsonZonePool&) = delete;

    // 8-byte aligned storage of at least `size` bytes, or null when no zone can be had.
    void* Allocate(std::size_t size);
    void FreeAll();

    std::size_t ZoneCount() const { return m_zones.size(); }
    // Bytes used of the zone that small requests are carved from, its header included.
    std::size_t HeadUsed() const { return m_zones.empty() ? 0 : m_zones[m_head].used; }

    // Tests: zones beyond this count are refused as if memory ran out.
    void SetZoneLimitForTests(std::size_t limit) { m_zoneLimit = limit; }

  private:
    struct Zone {
        std::unique_ptr<std::uint64_t[]> storage;
        std::size_t used = 0;
    };
    std::vector<Zone> m_zones;
    std::size_t m_head = 0;
    std::size_t m_zoneLimit = SIZE_MAX;
};

enum class JsonError : int {
    Ok = 0,
    BadNumber = 1,
    BadString = 2,
    BadIdentifier = 3,
    StackOverflow = 4,
    StackUnderflow = 5,
    MismatchBracket = 6,
    UnexpectedCharacter = 7,
    UnquotedKey = 8,
    BreakingBad = 9,
    AllocationFailure = 10,
};

inline constexpr int kJsonStackSize = 32;

// Parses the zero-terminated `text`, rewriting its strings in place. On success `value` is the
// top-level value and `end` points just past it; on failure `value` is unchanged and `end`
// points where the error was found.
JsonError ParseJsonInSitu(char* text, char*& end, JsonValue& value, JsonZonePool& pool);

const char* JsonErrorText(int code);

}  // namespace workbench
