# The tests of the Windows build beside the toolkit-free ones: share modes,
# names outside the ANSI code page, and the code page itself. They run under
# Wine (wine_run.sh).

add_executable(hold_for_writing ${CMAKE_CURRENT_LIST_DIR}/hold_for_writing.cpp)
target_link_options(hold_for_writing PRIVATE -municode)
target_link_libraries(hold_for_writing PRIVATE ulvo_flags)
target_sources(digest_tests PRIVATE file_digest_windows_test.cpp file_system_name_windows_test.cpp)
add_dependencies(digest_tests hold_for_writing)
target_sources(verify_tests PRIVATE hash_run_windows_test.cpp system_file_windows_test.cpp)

# UTF-8 and UTF-16 for the wide calls.
ulvo_gtest(text_tests SOURCES wide_text_windows_test.cpp LIBRARIES text LABELS text)

# Text from the system in its code page, and files named in and outside
# it, once under each of two code pages. Wine takes the code page from
# LC_ALL, installed locale or not; but only a locale the system has makes
# Wine's own names for files in that locale's terms, so the Russian one is
# compiled into the build tree, as a Russian system would have it.
set(ULVO_LOCALE_DIR ${CMAKE_CURRENT_BINARY_DIR}/locale)
file(MAKE_DIRECTORY ${ULVO_LOCALE_DIR})
add_test(NAME CodePageLocale.Generate COMMAND localedef -i ru_RU -f UTF-8 ${ULVO_LOCALE_DIR}/ru_RU.UTF-8)
set_tests_properties(CodePageLocale.Generate PROPERTIES FIXTURES_SETUP code_page_locale LABELS verify)
add_executable(system_encoding_tests system_encoding_windows_test.cpp)
target_link_libraries(system_encoding_tests PRIVATE verify test_support GTest::gtest_main ulvo_flags)
add_test(NAME SystemEncodingWindows.CodePage1252 COMMAND system_encoding_tests)
set_tests_properties(SystemEncodingWindows.CodePage1252 PROPERTIES LABELS verify
  ENVIRONMENT "LC_ALL=C.UTF-8;ULVO_CODE_PAGE=1252" ${ULVO_TEST_PROPERTIES})
add_test(NAME SystemEncodingWindows.CodePage1251 COMMAND system_encoding_tests)
set(code_page_fixtures ${ULVO_TEST_FIXTURES} code_page_locale)
set_tests_properties(SystemEncodingWindows.CodePage1251 PROPERTIES LABELS verify
  ENVIRONMENT "LOCPATH=${ULVO_LOCALE_DIR};LC_ALL=ru_RU.UTF-8;ULVO_CODE_PAGE=1251"
  FIXTURES_REQUIRED "${code_page_fixtures}")

# The Wine server that wine_run.sh starts, and the prefix's services that
# keep it alive, are stopped once the tests that need them are done,
# whichever of them ran.
if(ULVO_TEST_FIXTURES)
  add_test(NAME WinePrefix.Stop COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_stop.sh)
  set_tests_properties(WinePrefix.Stop PROPERTIES FIXTURES_CLEANUP wine_prefix
    ENVIRONMENT "ULVO_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
endif()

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
