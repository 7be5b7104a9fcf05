# The tests of the Linux build beside the toolkit-free ones: what a POSIX
# system has of its own (locks, pipes, devices, locales), the command-line
# tool, the Qt windows, the program end to end, and its packaging.

target_sources(digest_tests PRIVATE file_digest_posix_test.cpp file_digest_run_posix_test.cpp)
target_sources(verify_tests PRIVATE hash_run_posix_test.cpp fault_matrix_test.cpp)

add_test(NAME HashfileCli.AgreesWithCoreutils
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/hashfile_cli_test.sh $<TARGET_FILE:ulvo-hashfile>)
set_tests_properties(HashfileCli.AgreesWithCoreutils PROPERTIES LABELS digest TIMEOUT 120)

# File names in a codeset other than UTF-8: a Latin-1 locale compiled into the
# build tree, so the machine's own locales stay as they are.
set(LATIN1_LOCALE_DIR ${CMAKE_CURRENT_BINARY_DIR}/locale)
file(MAKE_DIRECTORY ${LATIN1_LOCALE_DIR})
add_test(NAME Latin1Locale.Generate
  COMMAND localedef -i en_US -f ISO-8859-1 ${LATIN1_LOCALE_DIR}/en_US.ISO-8859-1)
set_tests_properties(Latin1Locale.Generate PROPERTIES FIXTURES_SETUP latin1_locale LABELS verify)
add_executable(verify_latin1_tests latin1_file_name_test.cpp)
target_link_libraries(verify_latin1_tests PRIVATE verify test_support GTest::gtest_main ulvo_flags)
add_test(NAME Latin1FileNames COMMAND verify_latin1_tests)
set_tests_properties(Latin1FileNames PROPERTIES
  FIXTURES_REQUIRED latin1_locale LABELS verify
  ENVIRONMENT "LOCPATH=${LATIN1_LOCALE_DIR};LC_ALL=en_US.ISO-8859-1")

# The Qt windows on the offscreen platform.
add_executable(ui_tests
  ui/ui_test_main.cpp ui/main_window_test.cpp ui/about_window_test.cpp ui/application_test.cpp
  ${PROJECT_SOURCE_DIR}/app/resources.qrc)
set_target_properties(ui_tests PROPERTIES AUTOMOC ON AUTORCC ON)
target_link_libraries(ui_tests PRIVATE ui app_shell test_support Qt6::Test ulvo_flags)
add_test(NAME UiWidgets COMMAND ui_tests)
set_tests_properties(UiWidgets PROPERTIES LABELS ui TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/runtime")

# Arguments that Qt would take for its own are file names to the program.
add_test(NAME ProgramArguments COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/program_arguments_test.sh $<TARGET_FILE:ulvo-md5>)
set_tests_properties(ProgramArguments PROPERTIES LABELS ui TIMEOUT 60)

# The built program under Xvfb with openbox, real keys, the real clipboard
# and a real drop from a small drag source.
add_executable(drag_source e2e/drag_source.cpp)
set_target_properties(drag_source PROPERTIES AUTOMOC ON)
target_link_libraries(drag_source PRIVATE Qt6::Widgets ulvo_flags)
add_executable(error_box_probe e2e/error_box_probe.cpp)
target_link_libraries(error_box_probe PRIVATE app_shell ulvo_flags)
add_test(NAME EndToEnd
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/end_to_end_test.sh $<TARGET_FILE:ulvo-md5>
          ${CMAKE_CURRENT_BINARY_DIR}/screenshot.png $<TARGET_FILE:drag_source>
          $<TARGET_FILE:error_box_probe>)
set_tests_properties(EndToEnd PROPERTIES LABELS e2e TIMEOUT 300 RUN_SERIAL ON)

# Desktop files, Windows resources, the manual page and what cmake --install
# puts in place.
add_test(NAME Packaging
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(Packaging PROPERTIES LABELS package TIMEOUT 300 RUN_SERIAL ON)

# Differential fuzzing of both engines on every transform path. CTest runs
# it for ULVO_FUZZ_SECONDS from the seed corpus; new inputs go to the build
# tree, never into the repository's corpus.
if(ULVO_FUZZ)
  set(ULVO_FUZZ_SECONDS 60 CACHE STRING "How long the fuzz test runs")
  add_executable(digest_fuzzer fuzz/digest_fuzzer.cpp)
  target_compile_options(digest_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_options(digest_fuzzer PRIVATE -fsanitize=fuzzer)
  target_link_libraries(digest_fuzzer PRIVATE digest OpenSSL::Crypto ulvo_flags)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
  add_test(NAME DigestFuzz
    COMMAND digest_fuzzer -max_total_time=${ULVO_FUZZ_SECONDS} -timeout=10 -print_final_stats=1
            ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
  set_tests_properties(DigestFuzz PROPERTIES LABELS fuzz TIMEOUT 600)
endif()

# The Windows programs, built by the windows-x64 and windows-x86 presets
# into the build folders named here (./dev.sh test builds both): their kind,
# resources and zips, and the 64-bit one end to end under Wine on the same X
# server (this machine runs no 32-bit code).
set(ULVO_WINDOWS_X64_BUILD "" CACHE PATH "Build folder of the windows-x64 preset")
set(ULVO_WINDOWS_X86_BUILD "" CACHE PATH "Build folder of the windows-x86 preset")
if(ULVO_WINDOWS_X64_BUILD AND ULVO_WINDOWS_X86_BUILD)
  add_test(NAME WindowsPrograms
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_programs_test.sh ${PROJECT_SOURCE_DIR}
            ${ULVO_WINDOWS_X64_BUILD} ${ULVO_WINDOWS_X86_BUILD} ${PROJECT_VERSION})
  set_tests_properties(WindowsPrograms PROPERTIES LABELS "package;windows" TIMEOUT 300 RUN_SERIAL ON)
  add_test(NAME WindowsEndToEnd
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_end_to_end_test.sh
            ${ULVO_WINDOWS_X64_BUILD}/win32/ulvo-md5.exe $<TARGET_FILE:drag_source>
            ${ULVO_WINDOWS_X64_BUILD}/tests/window_reader.exe)
  set_tests_properties(WindowsEndToEnd PROPERTIES LABELS "e2e;windows" TIMEOUT 300 RUN_SERIAL ON)
  add_test(NAME WindowsInstaller
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_installer_test.sh
            ${ULVO_WINDOWS_X64_BUILD}/ulvo-md5-${PROJECT_VERSION}-win64.msi
            ${ULVO_WINDOWS_X64_BUILD}/ulvo-md5-${ULVO_NEXT_VERSION}-win64.msi
            ${ULVO_WINDOWS_X64_BUILD}/tests/open_with.exe)
  set_tests_properties(WindowsInstaller PROPERTIES LABELS "e2e;windows;package" TIMEOUT 300 RUN_SERIAL ON)
endif()
