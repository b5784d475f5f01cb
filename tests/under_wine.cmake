# How tests run in the Windows build, under Wine. Left out, each with the reason (none of them is
# loosened: they run unchanged in the Linux build):
set(not_under_wine
  # They start /bin/sh, a Linux program; windows/win32_tools_and_processes_test.cpp tests the
  # same with a Windows program of the tests' own.
  ToolRunner.ReportsTheExitStatus
  ToolRunner.ArgumentsArriveWordForWordInTheWorkingFolder
  ToolRunner.AToolThatRunsOverItsLimitIsEndedWithWhatItStarted
  # They copy /bin/sleep as the game and expect the POSIX name of the test program; the Win32
  # counterparts are Win32ProcessTable.*.
  SystemProcessTable.FindsAndEndsAGameProcessByItsExecutableName
  SystemProcessTable.ListsOnlyTheCurrentUsersProcessesWithNames
  # It expects the POSIX library name "ZERVLW_32.so"; Win32DynamicLibrary.* checks ".dll".
  DynamicLibrary.LoadsOnlyByFullPath
  # They make symbolic links, which Wine cannot create (CreateSymbolicLinkW is not implemented).
  DeleteFolderTree.DeletesNestedFoldersButNeverFollowsLinks
  DeleteFolderTree.ALinkNamedAsTheFolderIsRemovedNotFollowed
  ListFolder.SortedWithKindsAndLinksMarked
  FolderFileIndex.FindsTheExactNameFirstThenAnyCaseButNothingOutsideTheFolder
  BatchNames.ALinkToAFileCountsAsTheFileAndOtherLinksAsNone
  ByteOrders/BatchImport.ALinkToAFileIsImportedLikeTheFileWhileOtherLinksAreNoFiles/*
  FolderConversion.ALinkToNothingIsAFailedReadCountedAndSkipped
  ScanGameFolder.SymbolicLinksAreNeitherListedNorFollowed
  # Its converter is a shell script that sleeps; the Win32 runner's time limit is checked by
  # Win32ToolRunner.AToolThatRunsOverItsLimitIsEndedWithWhatItStarted.
  ConvertBgraToDds.AConverterThatNeverWritesRunsIntoTheTimeLimit
)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  include(${CMAKE_CURRENT_LIST_DIR}/only_32_bit.cmake)
  list(APPEND not_under_wine ${only_32_bit})
  list(JOIN only_32_bit " " only_32_bit_text)
  file(WRITE ${CMAKE_BINARY_DIR}/tests/only-32-bit-tests.txt "${only_32_bit_text}")
endif()
list(JOIN not_under_wine ":" not_under_wine_filter)
# Listing a program's tests starts Wine, which takes longer than a native start on a busy machine.
set(QUARNEL_UNDER_WINE TEST_FILTER "-${not_under_wine_filter}" DISCOVERY_TIMEOUT 60)
