# The tests of the Qt program: its windows on Qt's offscreen platform, the
# program end to end on a real X server, its packaging, and the Windows
# programs end to end under Wine on that same X server.

# The Qt windows on the offscreen platform.
add_executable(qt_tests
  qt/qt_test_main.cpp qt/main_window_test.cpp qt/about_window_test.cpp qt/application_test.cpp)
set_target_properties(qt_tests PROPERTIES AUTOMOC ON)
target_link_libraries(qt_tests PRIVATE qt_front_end test_support Qt6::Test ulvo_flags)
# The version the About window must show, handed over from here rather than
# read back from the build settings it is compared with.
target_compile_definitions(qt_tests PRIVATE ULVO_PROJECT_VERSION="${PROJECT_VERSION}")
add_test(NAME QtWindows COMMAND qt_tests)
set_tests_properties(QtWindows PROPERTIES LABELS qt TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/runtime")

# Arguments that Qt would take for its own are file names to the program.
add_test(NAME ProgramArguments COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/program_arguments_test.sh $<TARGET_FILE:ulvo-md5>)
set_tests_properties(ProgramArguments PROPERTIES LABELS qt TIMEOUT 60)

# The built program under Xvfb with openbox, real keys, the real clipboard
# and a real drop from a small drag source.
add_executable(drag_source e2e/drag_source.cpp)
set_target_properties(drag_source PROPERTIES AUTOMOC ON)
target_link_libraries(drag_source PRIVATE Qt6::Widgets ulvo_flags)
add_executable(error_box_probe e2e/error_box_probe.cpp)
target_link_libraries(error_box_probe PRIVATE qt_front_end ulvo_flags)
add_test(NAME EndToEnd
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/end_to_end_test.sh $<TARGET_FILE:ulvo-md5>
          ${CMAKE_CURRENT_BINARY_DIR}/screenshot.png $<TARGET_FILE:drag_source>
          $<TARGET_FILE:error_box_probe>)
set_tests_properties(EndToEnd PROPERTIES LABELS e2e TIMEOUT 300 RUN_SERIAL ON)

# Desktop files, Windows resources, the manual page and what cmake --install
# puts in place.
add_test(NAME Packaging
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
          ${ULVO_FILE_VERSION} ${ULVO_PROJECT_PAGE})
set_tests_properties(Packaging PROPERTIES LABELS package TIMEOUT 300 RUN_SERIAL ON)

# The Windows programs, built by the windows-x64, windows-x86 and
# windows-x64-test presets into the build folders named here (the
# test-windows preset names them): their kind, resources and zips, and the
# 64-bit one end to end under Wine on the same X server (this machine runs
# no 32-bit code). The programs and installers tested are the ones a
# release ships; the helpers and the next version's installer come from the
# Windows test build.
set(ULVO_WINDOWS_X64_BUILD "" CACHE PATH "Build folder of the windows-x64 preset")
set(ULVO_WINDOWS_X64_TEST_BUILD "" CACHE PATH "Build folder of the windows-x64-test preset")
set(ULVO_WINDOWS_X86_BUILD "" CACHE PATH "Build folder of the windows-x86 preset")
if(ULVO_WINDOWS_X64_BUILD OR ULVO_WINDOWS_X64_TEST_BUILD OR ULVO_WINDOWS_X86_BUILD)
  foreach(build IN ITEMS "${ULVO_WINDOWS_X64_BUILD}" "${ULVO_WINDOWS_X64_TEST_BUILD}" "${ULVO_WINDOWS_X86_BUILD}")
    if(NOT build OR NOT EXISTS ${build}/win32/ulvo-md5.exe)
      message(FATAL_ERROR "No Windows program in ${build}: build the windows-x64, windows-x86 and "
                          "windows-x64-test presets first (cmake --workflow --preset NAME)")
    endif()
  endforeach()
  add_test(NAME WindowsPrograms
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_programs_test.sh ${PROJECT_SOURCE_DIR}
            ${ULVO_WINDOWS_X64_BUILD} ${ULVO_WINDOWS_X86_BUILD} ${PROJECT_VERSION} ${ULVO_FILE_VERSION}
            ${ULVO_PROJECT_PAGE})
  set_tests_properties(WindowsPrograms PROPERTIES LABELS "package;windows" TIMEOUT 300 RUN_SERIAL ON)
  add_test(NAME WindowsEndToEnd
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_end_to_end_test.sh
            ${ULVO_WINDOWS_X64_BUILD}/win32/ulvo-md5.exe $<TARGET_FILE:drag_source>
            ${ULVO_WINDOWS_X64_TEST_BUILD}/tests/window_reader.exe
            ${ULVO_WINDOWS_X64_TEST_BUILD}/tests/recording_annotations.dll)
  set_tests_properties(WindowsEndToEnd PROPERTIES LABELS "e2e;windows" TIMEOUT 300 RUN_SERIAL ON)
  add_test(NAME WindowsInstaller
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/windows_installer_test.sh
            ${ULVO_WINDOWS_X64_BUILD}/ulvo-md5-${PROJECT_VERSION}-win64.msi
            ${ULVO_WINDOWS_X64_TEST_BUILD}/tests/ulvo-md5-${ULVO_NEXT_VERSION}-win64.msi
            ${ULVO_WINDOWS_X64_TEST_BUILD}/tests/open_with.exe ${PROJECT_VERSION}
            ${ULVO_RESOURCES_DIR}/download_types.txt)
  set_tests_properties(WindowsInstaller PROPERTIES LABELS "e2e;windows;package" TIMEOUT 300 RUN_SERIAL ON)
endif()
