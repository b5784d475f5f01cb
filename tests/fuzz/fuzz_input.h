#pragma once
// What every fuzz target does with its input first: boxes are answered silently, and the
// first byte chooses the archive's byte order; the rest is the target's bytes.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/byte_reader.h"
#include "platform/message_sink.h"

namespace fuzzing {

class SilentSink final : public platform::MessageSink {
  public:
    platform::MessageAnswer Show(const platform::Message& message) override {
        return platform::FirstButtonOf(message.buttons);
    }
};

// The bytes after the byte-order byte, or nothing for an empty input.
inline std::optional<std::span<const std::uint8_t>> TakeFuzzInput(const std::uint8_t* data, std::size_t size) {
    static SilentSink sink;
    platform::SetMessageSink(&sink);
    if (size == 0) return std::nullopt;
    return std::span<const std::uint8_t>(data + 1, size - 1);
}

// The archive byte order the input's first byte chooses (little-endian for an empty input).
inline engine::ByteOrder FuzzByteOrder(const std::uint8_t* data, std::size_t size) {
    return size != 0 && (data[0] & 1u) != 0 ? engine::ByteOrder::Big : engine::ByteOrder::Little;
}

}  // namespace fuzzing
