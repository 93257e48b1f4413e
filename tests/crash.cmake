# Crash tests of camsim-replay's outputs under a shim (LD_PRELOAD) that fails or interrupts each
# call of their last step and imitates file systems without unnamed files or without the
# exchange of two names. The sanitizer's runtime must come first among the libraries, so those
# builds leave them out. A longer run of the aimed signals: tests/crash/crash_cases.sh TOOL SHIM
# WORKDIR aim 1000, with the shim build/libcamsim_fault_shim.so.
if(TARGET camsim-replay AND NOT CAMSIM_SANITIZE AND NOT CAMSIM_FUZZ)
  add_library(camsim_fault_shim SHARED tests/crash/fault_shim.cpp)
  target_link_libraries(camsim_fault_shim PRIVATE ${CMAKE_DL_LIBS})
  foreach(case faults signals kill aim)
    add_test(NAME replay_crash_${case}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/crash/crash_cases.sh $<TARGET_FILE:camsim-replay>
                     $<TARGET_FILE:camsim_fault_shim> ${CMAKE_BINARY_DIR}/replay-crash/${case} ${case} 40)
    set_tests_properties(replay_crash_${case} PROPERTIES TIMEOUT 600)
  endforeach()
  # The end-to-end cases of where outputs go, on a file system without unnamed files.
  foreach(case files signals descriptors refusals)
    add_test(NAME replay_${case}_without_unnamed_files
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/replay_cases.sh $<TARGET_FILE:camsim-replay>
                     ${CMAKE_BINARY_DIR}/replay-e2e/${case}-without-unnamed-files ${case})
    set_tests_properties(replay_${case}_without_unnamed_files PROPERTIES TIMEOUT 300
                         ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:camsim_fault_shim>;CAMSIM_SHIM_NO_TMPFILE=1")
  endforeach()
endif()
