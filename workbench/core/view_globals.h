#pragma once
// The preview's process-wide state: where the open data file stands and what the view shows.
// Counters that the batch thread reads are atomics; the picture state belongs to the UI thread.
#include <atomic>
#include <cstdint>
#include <string>

namespace workbench {

extern std::atomic<std::uint32_t> g_nPackCount;   // packs N of the open data file
extern std::atomic<std::uint32_t> g_nCurPack;     // 1..N
extern std::atomic<std::uint32_t> g_nFrameCount;  // frames of the current pack
extern std::atomic<std::uint32_t> g_nCurFrame;    // 1..g_nFrameCount, 0 when the pack has none
extern std::atomic<std::uint32_t> g_nSoundCount;
extern std::atomic<std::uint32_t> g_nModelCount;
extern std::atomic<bool> g_bHasFrames;
extern std::atomic<bool> g_bLooseFile;  // the whole data file is pack 1

extern bool g_bImageReady;  // the view draws its picture
extern bool g_bShowSplash;  // while no picture is ready, the view draws the splash picture
extern std::uint32_t g_nImgWidth;
extern std::uint32_t g_nImgHeight;

extern std::string g_strNumberInput;  // the text typed into the number entry last

// Back to the state at start-up (tests).
void ResetViewGlobals();

}  // namespace workbench
