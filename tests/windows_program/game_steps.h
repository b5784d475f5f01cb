#pragma once
// Steps on a game folder that several tests take: open it (its path stored in the settings)
// and select its archive in the tree, and the captions that the preview shows.
#include <string>

#include "program_under_wine.h"

namespace winprogram {

// "Quarnel:    数据包 1/4  帧 2/3", the preview's caption for a shown frame.
std::string FrameCaption(int pack, int packs, int frame, int frames);

// Ctrl+O, then the tree's first data file ("LINKDATA.IDX", below the root) by keys.
void OpenGameAndSelectArchive(const ProgramUnderWine& program);
// The same, then waits for `caption`, which shows that its first pack is loaded.
void OpenGameAndSelectArchive(const ProgramUnderWine& program, const std::string& caption);

}  // namespace winprogram
