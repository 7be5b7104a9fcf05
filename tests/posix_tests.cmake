# The tests of the Linux build beside the toolkit-free ones: what a POSIX
# system has of its own (locks, pipes, devices, locales), the command-line
# tool, the Qt windows, the program end to end, and its packaging.

target_sources(digest_tests PRIVATE file_digest_posix_test.cpp file_digest_run_posix_test.cpp)
target_sources(verify_tests PRIVATE hash_run_posix_test.cpp fault_matrix_test.cpp system_file_posix_test.cpp)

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

# The checkers of the release and the installers, and the stage runner of
# ./dev.sh test, each fed good and broken input: the release check notices
# any one file that differs between two builds; the installer's rules and
# the rule for keys an uninstall left each find what breaks them; a failed
# stage fails the whole run.
add_test(NAME ReleaseCheck COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/compare_releases_test.sh
                                   ${CMAKE_CURRENT_SOURCE_DIR}/compare_releases.sh)
add_test(NAME InstallerRules COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/msi_rules_test.py)
add_test(NAME InstallerKeysLeft COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/installer_keys_test.py)
add_test(NAME DevStages COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dev_stages_test.sh ${PROJECT_SOURCE_DIR}/dev.sh)
set_tests_properties(ReleaseCheck InstallerRules InstallerKeysLeft DevStages PROPERTIES LABELS package TIMEOUT 60)

if(ULVO_FRONT_END)
  include(${CMAKE_CURRENT_LIST_DIR}/front_end_tests.cmake)
endif()

# Differential fuzzing of both engines on every path. CTest runs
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
