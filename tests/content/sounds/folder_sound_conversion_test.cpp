// Converting a folder of sounds: which files are taken and how they are named, the bytes of both
// file kinds, the prompts and messages, and damaged or unreadable files on the way.
#include "content/sounds/folder_sound_conversion.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/translate.h"
#include "engine/alloc_or_warn.h"
#include "platform/file.h"
#include "tests/content/frame_test_support.h"
#include "tests/fixtures/fixture_bytes.h"
#include "tests/fixtures/ogg_builder.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/support/recording_message_sink.h"
#include "tests/support/scratch_folder.h"

namespace {

using content::SoundFolderDirection;
using fixtures::Bytes;

// Short names for the two directions the tests run.
constexpr SoundFolderDirection kToOgg = SoundFolderDirection::G1lToOgg;
constexpr SoundFolderDirection kToG1l = SoundFolderDirection::OggToG1l;

// A ".g1l" file as the game stores one: header, ZSND stream with its scrambled payload.
Bytes G1lFile(const Bytes& ogg, std::uint32_t flag = 0) {
    // The value 0 and the given flag go into the ZSND stream; the byte tests read those two words
    // back at offsets 40 and 44.
    return fixtures::BuildG1l(fixtures::BuildZsnd(frametest::Scrambled(ogg), 0, flag));
}

// Reads a little-endian 32-bit word. at() throws when fewer than four bytes follow the offset, so
// a short file fails the test instead of being read past its end.
std::uint32_t WordAt(const Bytes& bytes, std::size_t offset) {
    return std::uint32_t{bytes.at(offset)} | std::uint32_t{bytes.at(offset + 1)} << 8 |
           std::uint32_t{bytes.at(offset + 2)} << 16 | std::uint32_t{bytes.at(offset + 3)} << 24;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SoundFolderNames, TheLastThreeCharactersDecideAndGiveWayToTheOtherEnding) {
    struct Case {
        const char* name;
        SoundFolderDirection direction;
        std::optional<std::string> output;
    };
    // The last three characters, compared without regard to case, must match the direction. The
    // output keeps everything before them and adds the other ending in lower case, so BGM01.G1L
    // becomes BGM01.ogg. A name of fewer than three characters, the wrong ending or text after the
    // ending gives no output name.
    const Case cases[] = {
        {"BGM01.G1L", kToOgg, "BGM01.ogg"},
        {"voice.ogg", kToG1l, "voice.g1l"},
        {"voice.OgG", kToG1l, "voice.g1l"},
        {"xg1l", kToOgg, "xogg"},
        {"g1l", kToOgg, "ogg"},
        {"ogg", kToG1l, "g1l"},
        {"1l", kToOgg, std::nullopt},
        {"", kToOgg, std::nullopt},
        {"voice.ogg", kToOgg, std::nullopt},
        {"bgm.g1l.bak", kToOgg, std::nullopt},
        {"bgm.g1l~", kToOgg, std::nullopt},
        {"音乐.g1l", kToOgg, "音乐.ogg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(content::ConvertedSoundFileName(c.name, c.direction), c.output) << c.name;
}

TEST(SoundFolderBytes, AnOggFileIsWrappedBehindANewG1lHeader) {
    const Bytes ogg = fixtures::PatternBytes(300, 3);
    // The values 0 and -1 give the same header and differ only in the flag word.
    for (const std::int32_t value : {0, -1}) {
        const std::optional<engine::ByteBuffer> g1l = content::G1lFileOfOgg(ogg, value).result;
        ASSERT_TRUE(g1l);
        // Sixty bytes come before the Ogg bytes: the 28-byte header and 32 bytes of ZSND stream
        // header. 300 Ogg bytes thus make a 360-byte file.
        ASSERT_EQ(g1l->size(), ogg.size() + 60);
        const Bytes header(g1l->begin(), g1l->begin() + 28);
        Bytes expected = {'_', 'L', '1', 'G', '0', '0', '0', '0'};
        // After the 8-byte magic come five words: the total file size, then 28, 0, 1 and 28. The
        // stream starts at byte 28.
        for (const std::uint32_t word : {std::uint32_t(ogg.size() + 60), 28u, 0u, 1u, 28u})
            fixtures::AppendU32(expected, word);
        EXPECT_EQ(header, expected);
        EXPECT_EQ(Bytes(g1l->begin() + 28, g1l->begin() + 32), (Bytes{'Z', 'S', 'N', 'D'}));
        EXPECT_EQ(WordAt(*g1l, 40), 0u) << "value word";
        EXPECT_EQ(WordAt(*g1l, 44), value == -1 ? 1u : 0u) << "flag word";
        // Reading the new file back gives the Ogg bytes unchanged, so the two conversions undo
        // each other.
        EXPECT_EQ(content::OggOfG1lFile(*g1l), ogg);
    }
}

TEST(SoundFolderBytes, TheStreamIsTakenAtOffset28WhateverTheHeaderSays) {
    const Bytes ogg = fixtures::PatternBytes(500, 9);
    Bytes g1l = G1lFile(ogg);
    for (std::size_t i = 0; i < 28; ++i) g1l[i] = 0xEE;  // magic, total and offsets all wrong
    EXPECT_EQ(content::OggOfG1lFile(g1l), ogg);
    // A stream that claims fewer bytes than follow gives exactly those.
    Bytes shorter = G1lFile(ogg);
    // Bytes 32 to 35 hold the stream's length, little-endian. Setting it to 200 makes the reader
    // return only the first 200 of the 500 Ogg bytes.
    shorter[32] = 200;
    shorter[33] = 0;
    EXPECT_EQ(content::OggOfG1lFile(shorter), Bytes(ogg.begin(), ogg.begin() + 200));
}

TEST(SoundFolderBytes, AFileThatDoesNotHoldItsStreamIsRefusedUnread) {
    const Bytes whole = G1lFile(fixtures::PatternBytes(100, 5));
    Bytes claimsMore = whole;
    claimsMore[32] = 101;  // one byte more than the file holds
    Bytes hugeClaim = whole;
    // The top byte of the length word: the claim becomes close to 4 GiB, far beyond the file.
    hugeClaim[35] = 0xFF;
    // The damaged inputs are an empty file, a file cut inside the 28-byte header, one cut a byte
    // before the Ogg bytes start at 60, one a byte short of its end, and two length claims larger
    // than the file. Each gives no result.
    const Bytes cases[] = {{},
                           Bytes(whole.begin(), whole.begin() + 27),
                           Bytes(whole.begin(), whole.begin() + 59),
                           Bytes(whole.begin(), whole.end() - 1),
                           claimsMore,
                           hugeClaim};
    // The sink exists during the reads, so any message they showed would be recorded.
    testsupport::RecordingMessageSink sink;
    for (const Bytes& damaged : cases) EXPECT_FALSE(content::OggOfG1lFile(damaged)) << damaged.size();
    EXPECT_TRUE(sink.shown.empty()) << "the command reports the file itself";
}

// A folder conversion with scripted folder prompts and recorded boxes.
struct FolderConversion : ::testing::Test {
    // An empty translator leaves texts as written, so the tests compare the original strings.
    void SetUp() override { content::SetTranslator({}); }

    content::SoundFolderSummary Run(SoundFolderDirection direction, std::uint32_t packShown = 1) {
        return content::ConvertSoundFolder(
            direction,
            [this](const std::string& title) {
                titles.push_back(title);
                // Once the scripted answers run out, the prompt returns an empty path, as a
                // cancelled folder dialog would.
                if (answers.empty()) return std::filesystem::path();
                std::filesystem::path answer = answers.front();
                answers.pop_front();
                return answer;
            },
            packShown);
    }
    // The answer to the source prompt, then the answer to the destination prompt.
    void Choose(const std::filesystem::path& from, const std::filesystem::path& to) { answers = {from, to}; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const platform::Message& message : sink.shown) texts.push_back(message.text);
        return texts;
    }

    testsupport::ScratchFolder source;
    testsupport::ScratchFolder destination;
    testsupport::RecordingMessageSink sink;
    std::deque<std::filesystem::path> answers;
    std::vector<std::string> titles;
};

TEST_F(FolderConversion, EveryFixtureSoundComesBackByteForByte) {
    struct Case {
        fixtures::OggSpec sound;
        std::uint32_t packShown;
        std::uint32_t flag;  // what the packs' sounds carry, and the new files get again
    };
    // Each case pairs the pack shown with the flag the original file carries. The round trip gives
    // back the original bytes only if converting to g1l with that pack sets that flag.
    const Case cases[] = {
        {{1, 22050, 4410, 440.0f}, 1, 0},
        {{2, 44100, 8820, 330.0f}, 34, 1},
        {{1, 11025, 0, 440.0f}, 35, 1},
        {{2, 22050, 600, 880.0f}, 36, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "sound" + std::to_string(n++) + ".g1l";
        const Bytes ogg = fixtures::EncodeOggVorbis(c.sound);
        const Bytes original = G1lFile(ogg, c.flag);
        testsupport::WriteFileBytes(source / name, original);

        // Each case's source file is removed after the case, so every run converts exactly one
        // file.
        testsupport::ScratchFolder oggs;
        Choose(source.Path(), oggs.Path());
        EXPECT_EQ(Run(kToOgg).converted, 1u);
        // Only the three-character ending changes, so sound0.g1l becomes sound0.ogg.
        const std::string oggName = name.substr(0, name.size() - 3) + "ogg";
        EXPECT_EQ(testsupport::ReadFileBytes(oggs / oggName), ogg);

        testsupport::ScratchFolder back;
        Choose(oggs.Path(), back.Path());
        EXPECT_EQ(Run(kToG1l, c.packShown).converted, 1u);
        EXPECT_EQ(testsupport::ReadFileBytes(back / name), original) << name;
        std::filesystem::remove(source / name);
    }
    // Four cases, two runs each and two prompts per run make 16 titles. The first four are the
    // source and destination prompts of each direction.
    EXPECT_EQ(titles.size(), 16u);
    EXPECT_EQ(titles.at(0), "请指定存放g1l文件的源目录");
    EXPECT_EQ(titles.at(1), "请指定存放转换后ogg文件的存放路径");
    EXPECT_EQ(titles.at(2), "请指定存放ogg文件的源目录");
    EXPECT_EQ(titles.at(3), "请指定存放转换后g1l文件的存放路径");
    for (const std::string& text : Texts())
        EXPECT_TRUE(text == "目录下所有g1l文件转换完成！" || text == "目录下所有ogg文件转换完成！") << text;
}

TEST_F(FolderConversion, OnlySourceFilesAreConvertedAndTheSameFolderTwiceWritesBeside) {
    const Bytes ogg = fixtures::EncodeOggVorbis({});
    testsupport::WriteFileBytes(source / "BGM01.G1L", G1lFile(ogg));
    testsupport::WriteFileBytes(source / "xg1l", G1lFile(ogg));
    testsupport::WriteFileBytes(source / "g1l", G1lFile(ogg));
    testsupport::WriteFileBytes(source / "voice.ogg", ogg);
    testsupport::WriteFileBytes(source / "notes.txt", Bytes{1, 2, 3});
    // The source holds a folder with a g1l name, a text file and an Ogg file; only the three
    // regular files ending in g1l are converted.
    std::filesystem::create_directory(source / "folder.g1l");

    // Source and destination are the same folder, so each output is written beside its input.
    Choose(source.Path(), source.Path());
    const content::SoundFolderSummary summary = Run(kToOgg);
    EXPECT_EQ(summary.converted, 3u);
    EXPECT_EQ(summary.failed, 0u);
    // voice.ogg, an Ogg file already, is left as it was: nothing is converted twice.
    EXPECT_EQ(NamesIn(source.Path()),
              (std::vector<std::string>{"BGM01.G1L", "BGM01.ogg", "folder.g1l", "g1l", "notes.txt", "ogg",
                                        "voice.ogg", "xg1l", "xogg"}));
    for (const char* name : {"BGM01.ogg", "xogg", "ogg", "voice.ogg"})
        EXPECT_EQ(testsupport::ReadFileBytes(source / name), ogg) << name;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"目录下所有g1l文件转换完成！"}));
}

TEST_F(FolderConversion, ACancelledOrMissingFolderEndsTheCommandWithItsMessage) {
    testsupport::WriteFileBytes(source / "a.ogg", fixtures::PatternBytes(10, 1));
    struct Case {
        std::deque<std::filesystem::path> answers;
        const char* message;
        std::size_t prompts;
    };
    // The first three cases stop at the source prompt (no answer, a missing folder, a file instead
    // of a folder) and ask once. The last two stop at the destination prompt and ask twice.
    const Case cases[] = {
        {{}, "指定源目录无效！", 1},
        {{source / "missing"}, "指定源目录无效！", 1},
        {{source / "a.ogg"}, "指定源目录无效！", 1},
        {{source.Path()}, "操作取消！", 2},
        {{source.Path(), destination / "missing"}, "操作取消！", 2},
    };
    for (const Case& c : cases) {
        answers = c.answers;
        titles.clear();
        sink.shown.clear();
        const content::SoundFolderSummary summary = Run(kToG1l);
        EXPECT_EQ(summary.converted + summary.failed, 0u);
        EXPECT_EQ(titles.size(), c.prompts);
        EXPECT_EQ(Texts(), (std::vector<std::string>{c.message}));
    }
    // Nothing was written into either folder.
    EXPECT_TRUE(NamesIn(destination.Path()).empty());
    EXPECT_EQ(NamesIn(source.Path()), (std::vector<std::string>{"a.ogg"}));
}

TEST_F(FolderConversion, PromptsAndMessagesAreTranslated) {
    content::SetTranslator([](std::string_view text) { return "[en]" + std::string(text); });
    // With no answers, the first prompt gets an empty path, so the run stops at the invalid-source
    // message; the title and that message both pass through the translator.
    Run(kToOgg);
    EXPECT_EQ(titles, (std::vector<std::string>{"[en]请指定存放g1l文件的源目录"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"[en]指定源目录无效！"}));
    // Reset so the translator does not outlive the test.
    content::SetTranslator({});
}

TEST_F(FolderConversion, DamagedAndUnreadableFilesAreReportedCountedAndSkipped) {
    const Bytes ogg = fixtures::EncodeOggVorbis({});
    Bytes claimsMore = G1lFile(ogg);
    // Adding one to byte 33 raises the claimed stream length by 256, beyond the end of the file.
    claimsMore[33] += 1;
    testsupport::WriteFileBytes(source / "a_good.g1l", G1lFile(ogg));
    testsupport::WriteFileBytes(source / "b_empty.g1l", Bytes{});
    const Bytes whole = G1lFile(ogg);
    // Forty bytes: past the header but short of the Ogg bytes, which start at 60.
    testsupport::WriteFileBytes(source / "c_short.g1l", Bytes(whole.begin(), whole.begin() + 40));
    testsupport::WriteFileBytes(source / "d_claims_more.g1l", claimsMore);
    testsupport::WriteFileBytes(source / "f_good.g1l", G1lFile(ogg));
    // An output that cannot be written: a folder stands under its name.
    testsupport::WriteFileBytes(source / "g_blocked.g1l", G1lFile(ogg));
    std::filesystem::create_directory(destination / "g_blocked.ogg");

    Choose(source.Path(), destination.Path());
    const content::SoundFolderSummary summary = Run(kToOgg);
    // Two good files convert. The empty file, the cut file, the over-claiming file and the blocked
    // output are the four failures.
    EXPECT_EQ(summary.converted, 2u);
    EXPECT_EQ(summary.failed, 4u);
    // g_blocked.ogg is listed only because it is the folder made above.
    EXPECT_EQ(NamesIn(destination.Path()),
              (std::vector<std::string>{"a_good.ogg", "f_good.ogg", "g_blocked.ogg"}));
    EXPECT_EQ(testsupport::ReadFileBytes(destination / "f_good.ogg"), ogg);

    const std::vector<std::string> texts = Texts();
    // One message for each failed file, in the order of the file names, then the closing message
    // with the count of files not converted.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "声音数据已损坏！\n" + (source / "b_empty.g1l").string(),
                         "声音数据已损坏！\n" + (source / "c_short.g1l").string(),
                         "声音数据已损坏！\n" + (source / "d_claims_more.g1l").string(),
                         "文件写入失败！\n " + (destination / "g_blocked.ogg").string(),
                         "目录下所有g1l文件转换完成！\n4 个文件未能转换。",
                     }));
}

// Apart from the damaged files above: Wine cannot make the symbolic link.
TEST_F(FolderConversion, ALinkToNothingIsAFailedReadCountedAndSkipped) {
    const Bytes ogg = fixtures::EncodeOggVorbis({});
    testsupport::WriteFileBytes(source / "a_good.g1l", G1lFile(ogg));
    // A link to a path that does not exist: the name is listed, but the file cannot be read.
    std::filesystem::create_symlink(source / "nowhere", source / "e_broken.g1l");

    Choose(source.Path(), destination.Path());
    const content::SoundFolderSummary summary = Run(kToOgg);
    EXPECT_EQ(summary.converted, 1u);
    EXPECT_EQ(summary.failed, 1u);
    EXPECT_EQ(NamesIn(destination.Path()), (std::vector<std::string>{"a_good.ogg"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "文件读取失败！\n " + (source / "e_broken.g1l").string(),
                           "目录下所有g1l文件转换完成！\n1 个文件未能转换。",
                       }));
}

TEST_F(FolderConversion, MemoryThatRunsOutIsToldForTheFileAndCountedAsNotConverted) {
    const Bytes ogg = fixtures::PatternBytes(400, 8);
    struct Case {
        const char* name;
        SoundFolderDirection direction;
        const char* file;
        Bytes content;
        std::uint64_t limit;
        std::uint64_t asked;
        const char* closing;
    };
    // In each case the limit falls below the allocation that must fail, and asked is that
    // allocation as the message reports it. For 400 Ogg bytes, the stream of a new g1l file needs
    // 432 and the whole file 460; a limit of 432 lets the stream through, so only the file fails.
    // Reading a g1l file needs 400 for its Ogg bytes.
    const Case cases[] = {
        {"the stream of a new .g1l file", kToG1l, "a.ogg", ogg, ogg.size() + 31, ogg.size() + 32,
         "目录下所有ogg文件转换完成！"},
        {"the new .g1l file", kToG1l, "a.ogg", ogg, ogg.size() + 32, ogg.size() + 60,
         "目录下所有ogg文件转换完成！"},
        {"the Ogg bytes of a .g1l file", kToOgg, "a.g1l", G1lFile(ogg), ogg.size() - 1, ogg.size(),
         "目录下所有g1l文件转换完成！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder from;
        testsupport::ScratchFolder to;
        testsupport::WriteFileBytes(from / c.file, c.content);
        Choose(from.Path(), to.Path());
        sink.shown.clear();
        // Cleared right after the run, so the limit cannot reach later cases.
        engine::SetAllocationLimitForTests(c.limit);
        const content::SoundFolderSummary summary = Run(c.direction);
        engine::SetAllocationLimitForTests(std::nullopt);
        EXPECT_EQ(summary.converted, 0u);
        EXPECT_EQ(summary.failed, 1u);
        // The allocation failure is reported once for the file, then the closing message counts
        // the file as not converted.
        EXPECT_EQ(Texts(), (std::vector<std::string>{engine::AllocFailureText(c.asked),
                                                     std::string(c.closing) + "\n1 个文件未能转换。"}));
        ASSERT_FALSE(sink.shown.empty());
        EXPECT_EQ(sink.shown[0].form, platform::MessageForm::Plain);
        // No output, not even a partial one, is left in the destination.
        EXPECT_TRUE(NamesIn(to.Path()).empty());
    }
}

TEST_F(FolderConversion, AFailedWriteLeavesNoCutFileUnderTheFinalName) {
    const Bytes ogg = fixtures::PatternBytes(5000, 4);
    const Bytes oldG1l = {1, 2, 3};
    testsupport::WriteFileBytes(source / "voice.ogg", ogg);
    testsupport::WriteFileBytes(destination / "voice.g1l", oldG1l);
    Choose(source.Path(), destination.Path());
    // A budget of 1000 bytes cannot hold the 5060-byte g1l file, so the write stops partway.
    platform::SetWriteBudgetForTests(1000);
    const content::SoundFolderSummary summary = Run(kToG1l);
    platform::SetWriteBudgetForTests(std::nullopt);
    EXPECT_EQ(summary.failed, 1u);
    // Only the old three-byte voice.g1l remains, unchanged: the failed write left no cut file
    // under the final name and no other file.
    EXPECT_EQ(NamesIn(destination.Path()), (std::vector<std::string>{"voice.g1l"}));
    EXPECT_EQ(testsupport::ReadFileBytes(destination / "voice.g1l"), oldG1l);
}

}  // namespace
