#pragma once
// The outside codec library "ZERVLW_32" that decodes and encodes "LWC" entries, loaded by full
// path from the program folder's "Plugins".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/alloc_or_warn.h"

// The game's library is 32-bit and stdcall; 64-bit Windows has one calling convention, and a
// 64-bit library of the same kind is bound by the same decorated names.
#if defined(_WIN32) && !defined(_WIN64)
#define QUARNEL_CODEC_CALL __stdcall
#else
#define QUARNEL_CODEC_CALL
#endif

namespace engine {

// The library's entry points. Decode: (entry, its length, receives the buffer, preset to the
// header's decoded size and receives the decoded length, 0, 0). Encode: (plain bytes, a length,
// receives the buffer, preset to the plain length and receives the entry's length, 0, 0); it
// returns 1 to be called again with a length 256 bytes larger.
using LwMemoryDecodeFn = int(QUARNEL_CODEC_CALL*)(const void*, std::uint32_t, void**, std::uint32_t*,
                                                  std::uint32_t, std::uint32_t);
using LwMemoryEncodeFn = int(QUARNEL_CODEC_CALL*)(const void*, std::uint32_t, void**, std::uint32_t*,
                                                  std::uint32_t, std::uint32_t);
using LwFreeFn = void(QUARNEL_CODEC_CALL*)(void*);

inline constexpr const char* kCodecLibraryBaseName = "ZERVLW_32";

// The LwcHeader, read little-endian in both byte orders: "LWC", a byte, decoded size, payload
// size P; the whole entry is 268 + P bytes.
inline constexpr std::uint64_t kLwcDecodedSizeOffset = 4;
inline constexpr std::uint64_t kLwcPayloadSizeOffset = 8;
inline constexpr std::uint64_t kLwcHeaderSize = 268;
// The encoder may be handed this many bytes beyond the plain ones, 256 more per call again.
inline constexpr std::uint32_t kLwcEncodeSlack = 0x8000;
inline constexpr std::uint32_t kLwcEncodeStep = 256;

// Where the library is looked for: <program folder>/Plugins/ZERVLW_32.so (".dll" on Windows).
std::filesystem::path CodecLibraryPath();

// Loads the library and binds its three entry points, each by its decorated name and then by
// its plain one. Does nothing when they are bound already.
void LoadCodecPlugin();
bool CodecLibraryBound();

// The plain bytes of an "LWC" entry; none, with the failure to show, when the entry is damaged
// or the library is missing. A missing library is reported once per run.
ReportedBytes DecodeLwc(std::span<const std::uint8_t> stored);
ReportedBytes EncodeLwc(std::span<const std::uint8_t> plain);

// Tests: unbinds and unloads the library and forgets that its absence was reported.
void UnloadCodecPluginForTests();

}  // namespace engine
