# The allocation test is a program of its own: its counting operator new must not reach the
# other tests.
file(GLOB alloc_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/alloc/*.cpp)
add_executable(camsim_alloc_tests ${alloc_test_sources} $<TARGET_OBJECTS:camsim_headless>)
target_link_libraries(camsim_alloc_tests PRIVATE camsim_portable GTest::gtest GTest::gtest_main)
gtest_discover_tests(camsim_alloc_tests DISCOVERY_TIMEOUT 60)
