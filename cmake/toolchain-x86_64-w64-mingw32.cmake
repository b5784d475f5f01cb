# Cross-building for 64-bit Windows with Debian's mingw-w64: the same tests for machines that run
# no 32-bit program (scripts/test-windows.sh).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUARNEL_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Test programs run under wine64 itself: Debian keeps it out of PATH, and its "wine" command
# starts the 32-bit loader whenever wine32 is installed, which such a machine cannot run.
if(EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
endif()
