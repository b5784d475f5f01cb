/*
 * Checks conversion between UTF-8 and code page 936 in both directions, the message sink's
 * recording and default answers, and the settable program folder. Also checks that DynamicLibrary
 * loads only by full path and builds the platform's shared library name. SetProgramFolder changes
 * global state, so its test restores the default before ending.
 */
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/dynamic_library.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"
#include "tests/support/recording_message_sink.h"

namespace {

TEST(Codepage, ChineseTextRoundTripsThroughGbk) {
    const std::string text = "数据包 1/2";
    const auto gbk = platform::Utf8ToCp936(text);
    ASSERT_TRUE(gbk);
    // The ASCII tail " 1/2" passes through unchanged.
    EXPECT_EQ(*gbk, std::string("\xCA\xFD\xBE\xDD\xB0\xFC 1/2"));
    EXPECT_EQ(platform::Cp936ToUtf8(*gbk), text);
}

TEST(Codepage, UnconvertibleTextIsRefused) {
    EXPECT_FALSE(platform::Utf8ToCp936("\xF0\x9F\x98\x80"));  // an emoji has no GBK code
    EXPECT_FALSE(platform::Utf8ToCp936("\xFF\xFE"));          // not UTF-8
    // Empty text converts to empty text rather than being refused.
    EXPECT_EQ(platform::Utf8ToCp936(""), std::string());
}

TEST(MessageSink, RecorderSeesEveryBoxAndAnswersFromItsScript) {
    testsupport::RecordingMessageSink sink;
    // One scripted answer is queued. Once it is used, the box falls back to its first button, Yes
    // for YesNo.
    sink.Answer(platform::MessageAnswer::No);
    const platform::Message question{platform::MessageForm::Owned, "text", "caption",
                                     platform::MessageButtons::YesNo, platform::MessageIcon::None};
    EXPECT_EQ(platform::ShowMessage(question), platform::MessageAnswer::No);
    EXPECT_EQ(platform::ShowMessage(question), platform::MessageAnswer::Yes) << "script empty: first button";
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].caption, "caption");
}

// With no sink installed, the answer is the first button, here Ok.
TEST(MessageSink, WithoutASinkTheFirstButtonAnswers) {
    EXPECT_EQ(platform::ShowMessage({platform::MessageForm::Plain, "x", "y", platform::MessageButtons::OkCancel,
                                     platform::MessageIcon::None}),
              platform::MessageAnswer::Ok);
}

TEST(ProgramFolder, DefaultsToTheExecutablesFolderAndCanBeMoved) {
    const auto executable = platform::ExecutablePath();
    ASSERT_FALSE(executable.empty());
    EXPECT_EQ(platform::ProgramFolder(), executable.parent_path());
    platform::SetProgramFolder("/somewhere/else");
    EXPECT_EQ(platform::ProgramFolder(), std::filesystem::path("/somewhere/else"));
    // An empty path restores the default of the executable's folder.
    platform::SetProgramFolder({});
    EXPECT_EQ(platform::ProgramFolder(), executable.parent_path());
}

TEST(DynamicLibrary, LoadsOnlyByFullPath) {
    // A bare name is refused whether or not such a library exists on the system.
    EXPECT_FALSE(platform::DynamicLibrary::Load("libz.so.1")) << "a bare name would be searched for";
    EXPECT_FALSE(platform::DynamicLibrary::Load("/nonexistent/ZERVLW_32.so"));
    // On this platform the library file name is the given name with ".so" appended.
    EXPECT_EQ(platform::SharedLibraryFileName("ZERVLW_32"), "ZERVLW_32.so");
}

}  // namespace
