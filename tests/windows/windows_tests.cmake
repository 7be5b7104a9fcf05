# The tests of the Windows build beside the toolkit-free ones: share modes,
# names outside the ANSI code page, and the code page itself. They run under
# Wine (wine_run.sh).

add_executable(hold_for_writing ${CMAKE_CURRENT_LIST_DIR}/hold_for_writing.cpp)
target_link_options(hold_for_writing PRIVATE -municode)
target_link_libraries(hold_for_writing PRIVATE ulvo_flags)
target_sources(digest_tests PRIVATE file_digest_windows_test.cpp file_system_name_windows_test.cpp)
add_dependencies(digest_tests hold_for_writing)
target_sources(verify_tests PRIVATE hash_run_windows_test.cpp)

# Text from the system in its code page, once under each of two code pages:
# Wine takes the code page from LC_ALL, installed locale or not.
add_executable(system_encoding_tests system_encoding_windows_test.cpp)
target_link_libraries(system_encoding_tests PRIVATE verify test_support GTest::gtest_main ulvo_flags)
foreach(locale_and_page "C.UTF-8;1252" "ru_RU.UTF-8;1251")
  list(GET locale_and_page 0 locale)
  list(GET locale_and_page 1 page)
  add_test(NAME SystemEncodingWindows.CodePage${page} COMMAND system_encoding_tests)
  set_tests_properties(SystemEncodingWindows.CodePage${page} PROPERTIES LABELS verify
    ENVIRONMENT "LC_ALL=${locale};ULVO_CODE_PAGE=${page}" ${ULVO_TEST_PROPERTIES})
endforeach()

# The Wine server that wine_run.sh starts, and the prefix's services that
# keep it alive, are stopped once the tests that need them are done,
# whichever of them ran.
add_test(NAME WinePrefix.Stop COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_stop.sh)
set_tests_properties(WinePrefix.Stop PROPERTIES FIXTURES_CLEANUP wine_prefix
  ENVIRONMENT "ULVO_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")

# The main window read from another process, as screen readers and test
# tools read it: for the end-to-end test of the Windows program.
add_executable(window_reader ${CMAKE_CURRENT_LIST_DIR}/window_reader.cpp)
target_link_libraries(window_reader PRIVATE oleacc oleaut32 ole32 user32 ulvo_flags)

# Opens a file with the program the way Explorer's "Open with" does: for the
# test of the installer.
add_executable(open_with ${CMAKE_CURRENT_LIST_DIR}/open_with.cpp)
target_link_options(open_with PRIVATE -municode)
target_link_libraries(open_with PRIVATE advapi32 ulvo_flags)

# Windows' annotation service as a recorder, for the end-to-end test: what
# the program asks of the accessibility layer, which Wine does not keep.
add_library(recording_annotations SHARED ${CMAKE_CURRENT_LIST_DIR}/recording_annotations.cpp)
set_target_properties(recording_annotations PROPERTIES PREFIX "")
target_link_libraries(recording_annotations PRIVATE ole32 uuid ulvo_flags)
# Loaded into the program's process: it must need no DLL but the system's.
target_link_options(recording_annotations PRIVATE -static)
