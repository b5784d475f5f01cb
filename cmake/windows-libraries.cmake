# The Windows build of the whole workbench finds its libraries in the prefix that
# scripts/windows-libraries.sh built (QUARNEL_WINDOWS_LIBRARIES): CMake's searches, pkg-config and
# wx-config all look there, and nowhere on the build machine.
if(NOT QUARNEL_WINDOWS_LIBRARIES OR NOT IS_DIRECTORY "${QUARNEL_WINDOWS_LIBRARIES}")
  message(FATAL_ERROR "The Windows build needs QUARNEL_WINDOWS_LIBRARIES, the prefix that "
                      "scripts/windows-libraries.sh prints (got \"${QUARNEL_WINDOWS_LIBRARIES}\")")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${QUARNEL_WINDOWS_LIBRARIES})
set(ENV{PKG_CONFIG_LIBDIR} "${QUARNEL_WINDOWS_LIBRARIES}/lib/pkgconfig:/usr/${QUARNEL_MINGW_TRIPLE}/lib/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
# Static libraries name what they need themselves only in their .pc files' private part.
set(PKG_CONFIG_ARGN --static)
set(wxWidgets_CONFIG_EXECUTABLE ${QUARNEL_WINDOWS_LIBRARIES}/bin/wx-config)
set(wxWidgets_CONFIG_OPTIONS --static=yes)
