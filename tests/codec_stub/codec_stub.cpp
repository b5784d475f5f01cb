// The stand-in codec library. Its "LWC" entries: "LWC", 1, the decoded size and the payload
// size P (little-endian u32s at 4 and 8), zeros up to byte 268, then P bytes of one zlib stream.
// Extra exports let a test make it ask to be called again, report short, or return no buffer.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "engine/codec_library.h"

#ifdef _WIN32
// The .def file names what the DLL exports, so that the entry points carry the decorated stdcall
// names ("_LW_Free@4") that the game's library has, in the 64-bit build too.
#define CODEC_STUB_EXPORT extern "C"
#else
#define CODEC_STUB_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr std::size_t kHeaderSize = 268;

struct EncodeCall {
    std::uint32_t length;
    std::uint32_t presetLength;
};

struct StubState {
    std::mutex mutex;
    std::map<const void*, std::vector<std::uint8_t>> buffers;
    int encodeCallsAgain = 0;
    std::uint32_t reportShortBy = 0;
    bool noBuffers = false;
    std::vector<EncodeCall> encodeCalls;
    std::uint32_t decodeCalls = 0;
    std::uint32_t inputChecksum = 0;
};

StubState& State() {
    static StubState state;
    return state;
}

std::uint32_t ReadU32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

void WriteU32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void* Keep(StubState& state, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t>& kept = state.buffers[bytes.data()];
    kept = std::move(bytes);
    return kept.data();
}

}  // namespace

CODEC_STUB_EXPORT int QUARNEL_CODEC_CALL LW_MemoryDecode(const void* source, std::uint32_t length, void** out,
                                                         std::uint32_t* outLength, std::uint32_t,
                                                         std::uint32_t) {
    StubState& state = State();
    std::lock_guard lock(state.mutex);
    ++state.decodeCalls;
    *out = nullptr;
    const auto* entry = static_cast<const std::uint8_t*>(source);
    if (state.noBuffers || length < kHeaderSize || std::memcmp(entry, "LWC", 3) != 0) return 0;
    const std::uint32_t payload = ReadU32(entry + 8);
    if (std::uint64_t{payload} + kHeaderSize != length) return 0;
    std::vector<std::uint8_t> plain(*outLength);
    uLongf produced = plain.size();
    std::uint8_t none = 0;
    if (uncompress(plain.empty() ? &none : plain.data(), &produced, entry + kHeaderSize, payload) != Z_OK)
        return 0;
    *outLength = static_cast<std::uint32_t>(produced) -
                 std::min<std::uint32_t>(state.reportShortBy, static_cast<std::uint32_t>(produced));
    *out = Keep(state, std::move(plain));
    return 1;
}

CODEC_STUB_EXPORT int QUARNEL_CODEC_CALL LW_MemoryEncode(const void* source, std::uint32_t length, void** out,
                                                         std::uint32_t* outLength, std::uint32_t,
                                                         std::uint32_t) {
    StubState& state = State();
    std::lock_guard lock(state.mutex);
    state.encodeCalls.push_back({length, *outLength});
    // Every byte it is handed is read, so that a caller handing too few shows up.
    const auto* plain = static_cast<const std::uint8_t*>(source);
    for (std::uint32_t i = 0; i < length; ++i) state.inputChecksum += plain[i];
    if (state.encodeCallsAgain > 0) {
        --state.encodeCallsAgain;
        return 1;
    }
    if (state.noBuffers) {
        *out = nullptr;
        return 0;
    }
    const std::uint32_t plainLength = *outLength;
    uLongf streamLength = compressBound(plainLength);
    std::vector<std::uint8_t> entry(kHeaderSize + streamLength, 0);
    std::uint8_t none = 0;
    if (compress(entry.data() + kHeaderSize, &streamLength, plainLength == 0 ? &none : plain, plainLength) !=
        Z_OK)
        return 0;
    entry.resize(kHeaderSize + streamLength);
    std::memcpy(entry.data(), "LWC", 3);
    entry[3] = 1;
    WriteU32(entry.data() + 4, plainLength);
    WriteU32(entry.data() + 8, static_cast<std::uint32_t>(streamLength));
    *outLength = static_cast<std::uint32_t>(entry.size());
    *out = Keep(state, std::move(entry));
    return 0;
}

#ifndef CODEC_STUB_WITHOUT_FREE
CODEC_STUB_EXPORT void QUARNEL_CODEC_CALL LW_Free(void* buffer) {
    StubState& state = State();
    std::lock_guard lock(state.mutex);
    state.buffers.erase(buffer);
}
#endif

CODEC_STUB_EXPORT void CodecStub_Configure(int encodeCallsAgain, std::uint32_t reportShortBy, int noBuffers) {
    StubState& state = State();
    std::lock_guard lock(state.mutex);
    state.encodeCallsAgain = encodeCallsAgain;
    state.reportShortBy = reportShortBy;
    state.noBuffers = noBuffers != 0;
    state.encodeCalls.clear();
    state.decodeCalls = 0;
}

CODEC_STUB_EXPORT std::uint32_t CodecStub_EncodeCallCount() {
    std::lock_guard lock(State().mutex);
    return static_cast<std::uint32_t>(State().encodeCalls.size());
}

CODEC_STUB_EXPORT std::uint32_t CodecStub_DecodeCallCount() {
    std::lock_guard lock(State().mutex);
    return State().decodeCalls;
}

// The length handed to encode call i, and the value its length word held when called.
CODEC_STUB_EXPORT std::uint32_t CodecStub_EncodeCallLength(std::uint32_t i) {
    std::lock_guard lock(State().mutex);
    return State().encodeCalls.at(i).length;
}

CODEC_STUB_EXPORT std::uint32_t CodecStub_EncodeCallPreset(std::uint32_t i) {
    std::lock_guard lock(State().mutex);
    return State().encodeCalls.at(i).presetLength;
}

CODEC_STUB_EXPORT std::uint32_t CodecStub_LiveBuffers() {
    std::lock_guard lock(State().mutex);
    return static_cast<std::uint32_t>(State().buffers.size());
}
