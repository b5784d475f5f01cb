/*
 * Names the format of a file by comparing its first bytes with a table of signatures. The first
 * entry that matches gives the name.
 */
#include "content/pictures/refused_picture_formats.h"

#include <algorithm>

namespace content {
namespace {

// The bytes expected at `offset` from the file's start, and the name given when they are found.
struct Signature {
    std::size_t offset;
    std::string_view bytes;
    std::string_view name;
};

using namespace std::string_view_literals;

// Several signatures can share one name. The sv literals count embedded zero bytes in their
// length, where a plain string literal would end at the first one.
constexpr Signature kSignatures[] = {
    {0, "8BPS"sv, "PSD"},
    {0, "II\xBC"sv, "JPEG XR"},
    {0, "\0\0\1\0"sv, "ICO"},
    {0, "P1"sv, "PBM"},
    {0, "P4"sv, "PBM"},
    {0, "P2"sv, "PGM"},
    {0, "P5"sv, "PGM"},
    {0, "P3"sv, "PPM"},
    {0, "P6"sv, "PPM"},
    {0, "PF"sv, "PFM"},
    {0, "Pf"sv, "PFM"},
    {0, "/* XPM */"sv, "XPM"},
    {0, "#define"sv, "XBM"},
    {0, "DDS "sv, "DDS"},
    {0, "#?RADIANCE"sv, "HDR"},
    {0, "#?RGBE"sv, "HDR"},
    {0, "\x76\x2F\x31\x01"sv, "EXR"},
    {0, "\0\0\0\x0CjP  "sv, "JPEG 2000"},
    {0, "\xFF\x4F\xFF\x51"sv, "JPEG 2000"},
    {0, "FORM"sv, "IFF"},
    {0, "\x59\xA6\x6A\x95"sv, "RAS"},
    {0, "\x01\xDA"sv, "SGI"},
    {0, "\x8AMNG"sv, "MNG"},
    {0, "\x8BJNG"sv, "JNG"},
    {0, "\x0A\x05\x01"sv, "PCX"},
    {0, "\x0A\x03\x01"sv, "PCX"},
    {0, "\x0A\x02\x01"sv, "PCX"},
    {0, "\x0A\x00\x01"sv, "PCX"},
};

bool Matches(std::span<const std::uint8_t> file, const Signature& signature) {
    // A file too short to hold the signature never matches.
    if (file.size() < signature.offset + signature.bytes.size()) return false;
    // Each expected char is compared as a byte, because char may be signed and bytes above 0x7F
    // would otherwise differ.
    return std::equal(
        signature.bytes.begin(), signature.bytes.end(), file.begin() + signature.offset,
        [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

}  // namespace

std::string_view NameOfRefusedPictureFormat(std::span<const std::uint8_t> file) {
    for (const Signature& signature : kSignatures)
        if (Matches(file, signature)) return signature.name;
    // An empty name means the file has no known signature.
    return {};
}

}  // namespace content
