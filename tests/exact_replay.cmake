# End-to-end tests of camsim-replay's exact table, error summary and animation: the real program
# run through the built tool, its files read back (the GIF with giflib, the PNG with libpng).
if(TARGET camsim-replay)
  find_package(GIF REQUIRED)
  file(GLOB exact_replay_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/exact_replay/*.cpp)
  add_executable(camsim_exact_replay_tests ${exact_replay_sources})
  target_include_directories(camsim_exact_replay_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(camsim_exact_replay_tests PRIVATE GIF::GIF PNG::PNG GTest::gtest GTest::gtest_main)
  target_compile_definitions(camsim_exact_replay_tests PRIVATE
    CAMSIM_REPLAY="$<TARGET_FILE:camsim-replay>" CAMSIM_E2E_DIR="${CMAKE_BINARY_DIR}/exact-replay-e2e")
  add_dependencies(camsim_exact_replay_tests camsim-replay)
  gtest_discover_tests(camsim_exact_replay_tests DISCOVERY_TIMEOUT 60)
endif()
