# The exact kinematics, the GIF encoder and the error summary of camsim-replay, tested in the
# test binary; the GIF tests read the files back with giflib.
find_package(GIF REQUIRED)
target_sources(camsim_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/tools/replay/exact_kinematics.cpp
  ${CMAKE_SOURCE_DIR}/tools/replay/gif_writer.cpp
  ${CMAKE_SOURCE_DIR}/tools/replay/error_summary.cpp)
target_link_libraries(camsim_tests PRIVATE GIF::GIF)
