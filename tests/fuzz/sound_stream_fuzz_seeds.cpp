// Writes the seed corpus of sound_stream_fuzz into the folder given as argument: ZSND streams
// around short Ogg Vorbis files (mono and stereo tones, one without samples, one of minimal
// silent packets in many channels) and a stream with bytes behind its payload.
#include "tests/fixtures/ogg_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fuzz/fuzz_seeds.h"

namespace {

fixtures::Bytes Stream(fixtures::Bytes ogg) {
    for (std::size_t i = 0; i < ogg.size() && i < 256; ++i) ogg[i] ^= static_cast<std::uint8_t>(i);
    return fixtures::BuildZsnd(ogg);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> folder = fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    fuzzing::WriteSeed(*folder, "mono", false, Stream(fixtures::EncodeOggVorbis({1, 22050, 2000, 440.0f})));
    fuzzing::WriteSeed(*folder, "stereo", false, Stream(fixtures::EncodeOggVorbis({2, 44100, 3000, 300.0f})));
    fuzzing::WriteSeed(*folder, "no_samples", false, Stream(fixtures::EncodeOggVorbis({1, 8000, 0, 0.0f})));
    fuzzing::WriteSeed(*folder, "minimal_packets", false,
                       Stream(fixtures::BuildMinimalPacketOgg(2, 48000, 40)));
    fixtures::Bytes trailing = Stream(fixtures::EncodeOggVorbis({1, 11025, 500, 200.0f}));
    fixtures::AppendBytes(trailing, fixtures::PatternBytes(20, 3));
    fuzzing::WriteSeed(*folder, "trailing", false, trailing);
    return 0;
}
