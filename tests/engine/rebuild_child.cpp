// A process that rebuilds one archive and is killed by the test at some point of it, or ends
// itself before file step <kill step> + 1 of the rebuild:
// rebuild_child <program folder> <index path> append|full [kill step]
#include <string>

#include "engine/archive_index.h"
#include "engine/archive_rebuild.h"
#include "engine/temp_packs.h"
#include "platform/file_steps.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return 2;
    platform::SetProgramFolder(platform::PathFromUtf8(argv[1]));
    engine::CArchiveIndex index;
    if (!index.Load(argv[2])) return 3;
    const engine::RebuildMode mode =
        std::string(argv[3]) == "full" ? engine::RebuildMode::FullRewrite : engine::RebuildMode::Append;
    if (argc == 5) platform::SetFileStepLimitForTests(std::stoull(argv[4]));
    return engine::RebuildArchive(index, engine::TempPackFolder("LINKDATA.IDX"), mode) ==
                   engine::RebuildResult::Rebuilt
               ? 0
               : 1;
}
