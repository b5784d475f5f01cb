#pragma once
// The codecs' fixed message texts, returned as failures for the caller that decides to show.
#include "engine/failure.h"

namespace engine {

inline constexpr const char* kSizeMismatchText = "解压后大小与设定不一致！";
inline constexpr const char* kCompressFailedText = "zlib压缩错误";
inline constexpr const char* kInflateFailedText = "zlib错误！";
inline constexpr const char* kOverflowText = "解压数据大小超过设定范围！";
inline constexpr const char* kDamagedStreamText = "压缩数据已损坏，数据包按原样保留，不解压！";
inline constexpr const char* kTooLargeToEncodeText = "数据过大，无法按原格式压缩！";
inline constexpr const char* kLwcEncodeFailedText = "LWC 压缩失败！";
// Followed by the library's full path.
inline constexpr const char* kCodecLibraryMissingText = "无法加载解码库，LWC 数据包按原样保留，不解压：\r\n";

// The codecs' failures in the box each text belongs in.
inline Failure CodecWarning(const char* text, std::string detail = {}) {
    return {FailureBox::EngineWarning, text, std::move(detail)};
}
inline Failure CodecPlainWarning(const char* text) { return {FailureBox::EnginePlainWarning, text, {}}; }

}  // namespace engine
