# Robustness checks beyond the unit tests: the real window under a virtual X server, and the
# libFuzzer targets with their timed runs (a clang build with CAMSIM_FUZZ on).
option(CAMSIM_FUZZ "Build the libFuzzer targets and register their timed runs (clang only)" OFF)
set(CAMSIM_FUZZ_SECONDS 30 CACHE STRING "Seconds that each registered fuzz run takes")

if(CAMSIM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "camsim: the fuzz targets need clang; configure with CXX=clang++")
  endif()
  # Coverage feedback from everything the fuzzers drive.
  target_compile_options(camsim_portable PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(camsim_headless PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(camsim_replay PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(camsim_report PRIVATE -fsanitize=fuzzer-no-link)
  add_custom_target(fuzz_targets)
  foreach(fuzzer keys_and_settings command_line figure_values)
    add_executable(fuzz_${fuzzer} tests/fuzz/${fuzzer}_fuzz.cpp $<TARGET_OBJECTS:camsim_headless>)
    target_compile_options(fuzz_${fuzzer} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_libraries(fuzz_${fuzzer} PRIVATE camsim_replay camsim_portable)
    target_link_options(fuzz_${fuzzer} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets fuzz_${fuzzer})
    # New inputs go to the build folder; the committed corpus is only read.
    set(fuzz_work "${CMAKE_BINARY_DIR}/fuzz/${fuzzer}")
    file(MAKE_DIRECTORY "${fuzz_work}/corpus" "${fuzz_work}/artifacts")
    add_test(NAME fuzz_${fuzzer}
             COMMAND fuzz_${fuzzer} -max_total_time=${CAMSIM_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                     -print_final_stats=1 -artifact_prefix=${fuzz_work}/artifacts/
                     ${fuzz_work}/corpus ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/${fuzzer})
    # The run ends itself after its seconds; the margin covers the start-up, the committed corpus
    # and one last input of up to 10 s, so that a run that finds nothing passes.
    math(EXPR fuzz_timeout "${CAMSIM_FUZZ_SECONDS} + 120")
    set_tests_properties(fuzz_${fuzzer} PROPERTIES LABELS fuzz TIMEOUT ${fuzz_timeout})
  endforeach()
endif()

# The desktop window. Its host's pure parts (the scaling, the key mapping) as unit tests; the
# program without a display; the real window on a virtual X server, reported as skipped with the
# reason where the X11 headers or the X server and xdotool are missing.
if(TARGET camsim AND NOT CAMSIM_FUZZ)
  file(GLOB window_unit_sources CONFIGURE_DEPENDS tests/window/*_test.cpp)
  add_executable(camsim_window_tests ${window_unit_sources} host/sdl/scaler.cpp host/sdl/keymap.cpp
                 host/sdl/caps_notice.cpp host/sdl/pacing.cpp display/keyboard.cpp host/web/dom_key.cpp
                 host/headless/key_script.cpp messages/messages.cpp messages/catalogue.cpp "${font_source}")
  target_include_directories(camsim_window_tests PRIVATE ${CMAKE_SOURCE_DIR})
  add_dependencies(camsim_window_tests camsim_font)
  target_link_libraries(camsim_window_tests PRIVATE SDL2::SDL2 GTest::gtest GTest::gtest_main)
  gtest_discover_tests(camsim_window_tests TEST_PREFIX window. DISCOVERY_TIMEOUT 60)

  add_test(NAME window_no_display
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window/no_display.sh $<TARGET_FILE:camsim>)
  set_tests_properties(window_no_display PROPERTIES LABELS window TIMEOUT 120)
endif()

find_package(X11)
if(TARGET camsim AND TARGET camsim-replay AND NOT CAMSIM_FUZZ)
  if(X11_FOUND)
    add_executable(close_window tests/window/close_window.cpp)
    target_include_directories(close_window PRIVATE ${X11_INCLUDE_DIR})
    target_link_libraries(close_window PRIVATE ${X11_LIBRARIES})
    add_library(failing_renderer SHARED tests/window/failing_renderer.cpp)
    target_link_libraries(failing_renderer PRIVATE SDL2::SDL2)
    add_test(NAME window_real_x11
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window/window_test.sh $<TARGET_FILE:camsim>
                     $<TARGET_FILE:camsim-replay> $<TARGET_FILE:close_window> $<TARGET_FILE:failing_renderer>
                     ${CMAKE_BINARY_DIR}/window-test)
  else()
    add_test(NAME window_real_x11
             COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: the X11 headers (libx11-dev) were missing when this build was configured")
    set_tests_properties(window_real_x11 PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
  endif()
  set_tests_properties(window_real_x11 PROPERTIES LABELS window TIMEOUT 300 SKIP_RETURN_CODE 77)
  if(CAMSIM_SANITIZE)
    # The desktop libraries (D-Bus, the X client) keep allocations to the end of the process;
    # memory errors are still reported, leaks of the program's own code by the other tests. A
    # small quarantine of freed memory, so that the test's check of the process's memory sees
    # growth, not the quarantine filling (the surfaces freed at each resize).
    set_tests_properties(window_real_x11 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=1:verify_asan_link_order=0")
  endif()
endif()
