# camsim-replay's code (the exact kinematics, the GIF encoder, the error summary, …) tested in
# the test binary; the GIF tests read the files back with giflib.
target_link_libraries(camsim_tests PRIVATE camsim_replay)
