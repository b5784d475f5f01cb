/*
 * Runs one conversion. ReadFile loads the BMP in one piece, and ReadBmp turns it into an
 * RgbaImage. EncodeDds builds the image's mip chain, compresses every level and lays the levels
 * out as a DDS file. WriteFileReplacing then puts the bytes in place through a "<path>.part" file
 * and a rename. Each failure stops the run and leaves its reason in the caller's `error`.
 */
#include "plugins/texconv/conversion.h"

#include <fstream>

#include "plugins/texconv/bmp_reader.h"
#include "plugins/texconv/dds_file.h"
#include "plugins/texconv/mip_chain.h"

namespace texconv {
namespace {

// Read in one piece: a texture's BMP runs to megabytes, too many to take byte by byte.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    // Opening at the end (ios::ate) lets tellg report the file's size, so the buffer is sized
    // before the stream seeks back to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    // tellg returns -1 when the position cannot be had; that case is refused before it becomes a
    // huge size_t.
    if (size < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A failed stream or a short read yields nullopt, so the caller never gets a truncated buffer.
    if (!in || in.gcount() != size) return std::nullopt;
    return bytes;
}

bool WriteFileReplacing(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path partial = path;
    // The bytes go beside the target under a ".part" name, and only a complete write is renamed
    // onto `path`.
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the check surfaces buffered write errors in the stream state while the
        // partial file can still be removed.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(partial, path, failed);
    if (failed) std::filesystem::remove(partial, failed);
    return !failed;
}

}  // namespace

std::vector<std::uint8_t> EncodeDds(RgbaImage image, BlockFormat format, ColourFit fit) {
    const std::vector<RgbaImage> chain = BuildMipChain(std::move(image));
    // The loop below relies on CompressLevels giving one block vector per chain level, in chain
    // order. blocks[i] is moved rather than copied.
    std::vector<std::vector<std::uint8_t>> blocks = CompressLevels(chain, format, fit);
    std::vector<CompressedLevel> levels;
    for (std::size_t i = 0; i < chain.size(); ++i)
        levels.push_back({chain[i].width, chain[i].height, std::move(blocks[i])});
    return BuildDdsFile(levels, format);
}

bool RunConversion(const Request& request, std::string& error) {
    const std::optional<std::vector<std::uint8_t>> file = ReadFile(request.input);
    if (!file) {
        error = "cannot read " + request.input.string();
        return false;
    }
    // ReadBmp writes its own reason into `error`, so nothing is added here.
    std::optional<RgbaImage> image = ReadBmp(*file, error);
    if (!image) return false;
    const std::filesystem::path output = OutputPathFor(request);
    if (!WriteFileReplacing(output, EncodeDds(std::move(*image), request.format, request.fit))) {
        error = "cannot write " + output.string();
        return false;
    }
    return true;
}

}  // namespace texconv
