# Cross-building for 32-bit Windows, the system's own, with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUARNEL_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Test programs run under Wine (ctest and GoogleTest's discovery alike).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
