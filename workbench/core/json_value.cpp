/*
 * Implements the NaN-boxed JsonValue and the zone pool behind the parser. A number is stored as
 * its raw double bits. Any other value combines the quiet-NaN base, a 4-bit tag at bit 47 and a
 * 47-bit address, and the accessors undo that packing. The pool hands out 8-byte-rounded pieces of
 * 4096-byte zones and releases them only all at once.
 */
#include <bit>
#include <cstdint>
#include <new>

#include "workbench/core/json_reader.h"

namespace workbench {

JsonValue::JsonValue(double number) : m_word(std::bit_cast<std::uint64_t>(number)) {}

// Address bits above the 47 payload bits are masked off; the parser checks CanHold before it boxes
// a pointer.
JsonValue::JsonValue(JsonTag tag, const void* payload)
    : m_word(Tagged(tag, reinterpret_cast<std::uintptr_t>(payload) & kPayloadMask)) {}

bool JsonValue::CanHold(const void* pointer) {
    return (reinterpret_cast<std::uintptr_t>(pointer) & ~static_cast<std::uintptr_t>(kPayloadMask)) == 0;
}

// As signed integers, all negative doubles, the positive ones and the base NaN itself are at or
// below kTagBase, so they are numbers: 1.0 is 0x3FF0000000000000. Tagged words lie above the base.
JsonTag JsonValue::Tag() const {
    if (IsNumber()) return JsonTag::Number;
    return static_cast<JsonTag>((m_word >> 47) & 0xF);
}

double JsonValue::ToNumber() const { return std::bit_cast<double>(m_word); }

const char* JsonValue::ToString() const {
    if (Tag() != JsonTag::String) return nullptr;
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(m_word & kPayloadMask));
}

const JsonNode* JsonValue::ToNode() const {
    if (Tag() != JsonTag::Array && Tag() != JsonTag::Object) return nullptr;
    return reinterpret_cast<const JsonNode*>(static_cast<std::uintptr_t>(m_word & kPayloadMask));
}

void* JsonZonePool::Allocate(std::size_t size) {
    // Rounds up to a multiple of 8, so a request for 12 bytes takes 16.
    size = (size + 7) & ~static_cast<std::size_t>(7);
    // Small requests are carved from the head zone for as long as they fit.
    if (!m_zones.empty() && m_zones[m_head].used + size <= kZoneSize) {
        Zone& head = m_zones[m_head];
        std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(head.storage.get());
        void* space = bytes + head.used;
        head.used += size;
        return space;
    }
    // Once the zone limit is reached, a request fails with null just as it would when memory runs
    // out.
    if (m_zones.size() >= m_zoneLimit) return nullptr;
    // Every new zone keeps its first kHeaderSize bytes as a header, and its first piece follows
    // that header.
    const std::size_t wanted = size + kHeaderSize;
    // A request larger than a zone gets a block of its own exact size: 5000 bytes give a wanted
    // size of 5016 and a block of 5016.
    const std::size_t blockSize = wanted <= kZoneSize ? kZoneSize : wanted;
    Zone zone;
    try {
        zone.storage = std::make_unique<std::uint64_t[]>(blockSize / 8);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    zone.used = wanted;
    void* space = reinterpret_cast<std::uint8_t*>(zone.storage.get()) + kHeaderSize;
    // A big block stands behind the head, so the head keeps serving small requests.
    const bool becomesHead = wanted <= kZoneSize || m_zones.empty();
    m_zones.push_back(std::move(zone));
    if (becomesHead) m_head = m_zones.size() - 1;
    return space;
}

// Frees every zone at once, which ends every value and node parsed with this pool.
void JsonZonePool::FreeAll() {
    m_zones.clear();
    m_head = 0;
}

// Maps each JsonError number to its text; any other number gives "unknown".
const char* JsonErrorText(int code) {
    switch (code) {
        case 0:
            return "ok";
        case 1:
            return "bad number";
        case 2:
            return "bad string";
        case 3:
            return "bad identifier";
        case 4:
            return "stack overflow";
        case 5:
            return "stack underflow";
        case 6:
            return "mismatch bracket";
        case 7:
            return "unexpected character";
        case 8:
            return "unquoted key";
        case 9:
            return "breaking bad";
        case 10:
            return "allocation failure";
        default:
            return "unknown";
    }
}

}  // namespace workbench
