#include "engine/codec_library.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "engine/byte_reader.h"
#include "engine/codec_messages.h"
#include "engine/zlib_chunks.h"
#include "platform/dynamic_library.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"

namespace engine {
namespace {

// Without an answer of "done" after this many calls the encoder is given up on: by then it
// has been handed all of the slack.
constexpr std::uint32_t kMaxEncodeCalls = kLwcEncodeSlack / kLwcEncodeStep + 1;

struct CodecBindings {
    LwMemoryDecodeFn decode = nullptr;
    LwMemoryEncodeFn encode = nullptr;
    LwFreeFn release = nullptr;
    bool Complete() const { return decode != nullptr && encode != nullptr && release != nullptr; }
};

std::mutex g_codecMutex;
std::unique_ptr<platform::DynamicLibrary> g_codecLibrary;
CodecBindings g_bindings;
bool g_absenceReported = false;

void* FindEntryPoint(const platform::DynamicLibrary& library, const char* decorated, const char* plain) {
    void* address = library.Symbol(decorated);
    return address != nullptr ? address : library.Symbol(plain);
}

template <typename Function>
Function AsFunction(void* address) {
    return reinterpret_cast<Function>(address);
}

void LoadLocked() {
    if (g_bindings.Complete()) return;
    g_codecLibrary = platform::DynamicLibrary::Load(CodecLibraryPath());
    if (!g_codecLibrary) return;
    g_bindings.decode = AsFunction<LwMemoryDecodeFn>(
        FindEntryPoint(*g_codecLibrary, "_LW_MemoryDecode@24", "LW_MemoryDecode"));
    g_bindings.encode = AsFunction<LwMemoryEncodeFn>(
        FindEntryPoint(*g_codecLibrary, "_LW_MemoryEncode@24", "LW_MemoryEncode"));
    g_bindings.release = AsFunction<LwFreeFn>(FindEntryPoint(*g_codecLibrary, "_LW_Free@4", "LW_Free"));
    if (!g_bindings.Complete()) {
        g_bindings = {};
        g_codecLibrary.reset();
    }
}

// The bindings, loading the library first when needed; nullopt when it is missing, with the
// failure that tells it the first time in `failures`.
std::optional<CodecBindings> Bindings(std::vector<Failure>& failures) {
    bool report = false;
    CodecBindings bindings;
    {
        std::lock_guard lock(g_codecMutex);
        LoadLocked();
        bindings = g_bindings;
        report = !bindings.Complete() && !g_absenceReported;
        if (report) g_absenceReported = true;
    }
    if (bindings.Complete()) return bindings;
    if (report) failures.push_back(CodecWarning(kCodecLibraryMissingText, platform::Utf8FromPath(CodecLibraryPath())));
    return std::nullopt;
}

// Copies `length` bytes the library returned into a buffer of `size` bytes and releases them.
ReportedBytes TakeLibraryBuffer(const CodecBindings& bindings, void* buffer, std::uint32_t length,
                                std::uint64_t size) {
    Expected<ByteBuffer> copy = AllocateBuffer(size);
    if (copy) {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        std::copy(bytes, bytes + length, copy->begin());
    }
    bindings.release(buffer);
    if (!copy) return {std::nullopt, {copy.Error()}};
    return {std::move(*copy), {}};
}

}  // namespace

std::filesystem::path CodecLibraryPath() {
    return platform::ProgramFolder() / "Plugins" / platform::SharedLibraryFileName(kCodecLibraryBaseName);
}

void LoadCodecPlugin() {
    std::lock_guard lock(g_codecMutex);
    LoadLocked();
}

bool CodecLibraryBound() {
    std::lock_guard lock(g_codecMutex);
    return g_bindings.Complete();
}

ReportedBytes DecodeLwc(std::span<const std::uint8_t> stored) {
    const ByteReader reader(stored);
    const std::optional<std::uint32_t> decodedSize = reader.U32LE(kLwcDecodedSizeOffset);
    const std::optional<std::uint32_t> payloadSize = reader.U32LE(kLwcPayloadSizeOffset);
    const std::uint64_t entryLength = kLwcHeaderSize + payloadSize.value_or(0);
    // The library sizes its output by the claimed decoded size, so a claim that no honest entry
    // of this length makes is refused before the library is called.
    if (!decodedSize || !payloadSize || entryLength > reader.Size() || entryLength > UINT32_MAX ||
        *decodedSize > MaxPlainBytesFor(entryLength))
        return {std::nullopt, {CodecWarning(kDamagedStreamText)}};
    ReportedBytes missing;
    const std::optional<CodecBindings> bindings = Bindings(missing.failures);
    if (!bindings) return missing;
    void* decoded = nullptr;
    std::uint32_t decodedLength = *decodedSize;
    bindings->decode(stored.data(), static_cast<std::uint32_t>(entryLength), &decoded, &decodedLength, 0, 0);
    if (decoded == nullptr) return {std::nullopt, {CodecWarning(kDamagedStreamText)}};
    // An entry longer than its content reports the entry's length; the rest reads as zeros.
    return TakeLibraryBuffer(*bindings, decoded, decodedLength,
                             std::max<std::uint64_t>(decodedLength, entryLength));
}

ReportedBytes EncodeLwc(std::span<const std::uint8_t> plain) {
    if (plain.size() > UINT32_MAX - kLwcEncodeSlack) return {std::nullopt, {CodecWarning(kTooLargeToEncodeText)}};
    ReportedBytes missing;
    const std::optional<CodecBindings> bindings = Bindings(missing.failures);
    if (!bindings) return missing;
    // The library may read as far as the length it is handed, so it gets a copy with zeros behind.
    Expected<ByteBuffer> input = AllocateBuffer(plain.size() + kLwcEncodeSlack);
    if (!input) return {std::nullopt, {input.Error()}};
    std::copy(plain.begin(), plain.end(), input->begin());
    auto length = static_cast<std::uint32_t>(plain.size());
    std::uint32_t encodedLength = length;
    void* encoded = nullptr;
    std::uint32_t calls = 0;
    while (bindings->encode(input->data(), length, &encoded, &encodedLength, 0, 0) == 1) {
        if (++calls == kMaxEncodeCalls) break;
        length += kLwcEncodeStep;
    }
    if (calls == kMaxEncodeCalls || encoded == nullptr) {
        if (encoded != nullptr) bindings->release(encoded);
        return {std::nullopt, {CodecWarning(kLwcEncodeFailedText)}};
    }
    return TakeLibraryBuffer(*bindings, encoded, encodedLength, encodedLength);
}

void UnloadCodecPluginForTests() {
    std::lock_guard lock(g_codecMutex);
    g_bindings = {};
    g_codecLibrary.reset();
    g_absenceReported = false;
}

}  // namespace engine
