/*
 * Defines the preview's shared pack, frame, sound and model counters and its picture state, all
 * with their start-up values. ResetViewGlobals puts each one back to those values: counters at 0,
 * flags false except the splash, a square picture side of kStartPictureSide and an empty number
 * entry.
 */
#include "workbench/core/view_globals.h"

namespace workbench {

namespace {
constexpr std::uint32_t kStartPictureSide = 300;
}

std::atomic<std::uint32_t> g_nPackCount{0};
std::atomic<std::uint32_t> g_nCurPack{0};
std::atomic<std::uint32_t> g_nFrameCount{0};
std::atomic<std::uint32_t> g_nCurFrame{0};
std::atomic<std::uint32_t> g_nSoundCount{0};
std::atomic<std::uint32_t> g_nModelCount{0};
std::atomic<bool> g_bHasFrames{false};
std::atomic<bool> g_bLooseFile{false};

bool g_bImageReady = false;
bool g_bShowSplash = true;
std::uint32_t g_nImgWidth = kStartPictureSide;
std::uint32_t g_nImgHeight = kStartPictureSide;

std::string g_strNumberInput;

void ResetViewGlobals() {
    g_nPackCount = 0;
    g_nCurPack = 0;
    g_nFrameCount = 0;
    g_nCurFrame = 0;
    g_nSoundCount = 0;
    g_nModelCount = 0;
    g_bHasFrames = false;
    g_bLooseFile = false;
    g_bImageReady = false;
    g_bShowSplash = true;
    g_nImgWidth = kStartPictureSide;
    g_nImgHeight = kStartPictureSide;
    g_strNumberInput.clear();
}

}  // namespace workbench
