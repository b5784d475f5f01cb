#include "game_steps.h"

#include <stdexcept>

namespace winprogram {

std::string FrameCaption(int pack, int packs, int frame, int frames) {
    return "Quarnel:    数据包 " + std::to_string(pack) + "/" + std::to_string(packs) + "  帧 " +
           std::to_string(frame) + "/" + std::to_string(frames);
}

namespace {

constexpr Rgb kTreeGround{255, 255, 255};

// The top row of the tree's white ground: up from near the window's bottom, in a column of the
// tree (its left 200 pixels) that no item's label reaches.
int TreeTop(const Screen& screen, const Rectangle& area) {
    const int x = area.x + 180;
    int y = area.y + area.height - 60;
    if (screen.At(x, y) != kTreeGround)
        throw std::runtime_error("the tree's ground is not where it should be");
    while (y > area.y && screen.At(x, y - 1) == kTreeGround) --y;
    return y;
}

}  // namespace

void OpenGameAndSelectArchive(const ProgramUnderWine& program) {
    program.PressInMainWindow({"ctrl+o"});
    // The root's label, the tree's first row, once the Open command has filled the tree. A click
    // on it gives the tree the focus (a click on its empty ground does not, under Wine), and
    // the key below it selects the data file.
    const Rectangle area = WindowArea(program.MainWindow());
    int rootRow = 0;
    WaitUntil(
        [&] {
            const Screen screen = program.Screenshot("opened");
            rootRow = TreeTop(screen, area) + 8;
            for (int x = area.x + 10; x < area.x + 100; ++x)
                if (screen.At(x, rootRow) != kTreeGround) return true;
            return false;
        },
        "the tree's root label after the Open command");
    Click(area.x + 45, rootRow);
    PressKeys({"Home", "Down"});
}

void OpenGameAndSelectArchive(const ProgramUnderWine& program, const std::string& caption) {
    OpenGameAndSelectArchive(program);
    program.WaitForTitle(caption);
}

}  // namespace winprogram
