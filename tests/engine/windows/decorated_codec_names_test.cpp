// The Windows build binds the codec library by the decorated stdcall names that the game's
// library exports; the stand-in DLL exports only those, as that library does (the 64-bit one
// under the same names, for machines that run only the x86_64 build).
#include <gtest/gtest.h>

#include "engine/codec_library.h"
#include "platform/dynamic_library.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(Win32CodecLibrary, IsBoundByTheDecoratedNamesAlone) {
    engine::UnloadCodecPluginForTests();
    testsupport::ScratchProgramFolder program;
    std::filesystem::create_directories(program / "Plugins");
    std::filesystem::copy_file(QUARNEL_CODEC_STUB, engine::CodecLibraryPath());
    EXPECT_EQ(engine::CodecLibraryPath().filename(), "ZERVLW_32.dll");
    {
        const auto library = platform::DynamicLibrary::Load(engine::CodecLibraryPath());
        ASSERT_TRUE(library);
        for (const char* decorated : {"_LW_MemoryDecode@24", "_LW_MemoryEncode@24", "_LW_Free@4"})
            EXPECT_NE(library->Symbol(decorated), nullptr) << decorated;
        for (const char* plain : {"LW_MemoryDecode", "LW_MemoryEncode", "LW_Free"})
            EXPECT_EQ(library->Symbol(plain), nullptr) << plain << " would let a plain-name lookup pass";
    }
    engine::LoadCodecPlugin();
    EXPECT_TRUE(engine::CodecLibraryBound());
    engine::UnloadCodecPluginForTests();
}

}  // namespace
