# The page's key conversion is plain C++: its test runs natively beside the others.
target_sources(camsim_tests PRIVATE ${CMAKE_SOURCE_DIR}/host/web/dom_key.cpp)
