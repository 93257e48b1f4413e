# camsim-replay refuses bad input clearly: one line on stderr that starts with the tool's name
# and names the fault, status 2 for a bad command line and 1 for an output that cannot be
# written, nothing on stdout, and no output file, whole or partial, left behind.
#
# Included by the build, this file registers one test per row of the table; run with -P it
# checks one row (TOOL, WORK and ROW given with -D).
#
# A row: name | status | what stderr must match | the arguments. Every run also asks for all
# four outputs in out/, none of which may appear; the folder holds a file "afile" and an empty
# folder "taken" to write into.
set(replay_error_rows
  "unknown_option|2|unknown option: --bogus|--bogus"
  "unknown_option_with_value|2|unknown option: --colour|--colour=red"
  "stray_argument|2|unexpected argument: stray|stray"
  "single_dash|2|unexpected argument: -k|-k|x 1"
  "missing_value|2|--frames needs a value|--frames"
  "bad_key_token|2|bad key token: bogus|--keys|x 1 bogus"
  "empty_key_after_frame|2|bad key token: 3:|--keys|3:"
  "frame_zero|2|frame numbers count from 1: 0:x|--keys|0:x"
  "frame_goes_back|2|frame number goes back: 3:g|--keys|5:+ 3:g"
  "frame_goes_back_into_a_repeat|2|frame number goes back: 6:g|--keys|5:+*3 6:g"
  "repeat_zero|2|repeat count outside .*: x[*]0|--keys|x*0"
  "repeat_too_large|2|repeat count outside .*: x[*]1000001|--keys|x*1000001"
  "frames_negative|2|bad value for --frames: -1|--frames|-1"
  "frames_fraction|2|bad value for --frames: 1[.]5|--frames|1.5"
  "frames_too_large|2|bad value for --frames: 99999999999999999999|--frames|99999999999999999999"
  "frame_time_zero|2|bad value for --frame-time: 0|--frame-time|0"
  "frame_time_nan|2|bad value for --frame-time: nan|--frame-time|nan"
  "start_time_past_midnight|2|bad value for --start-time: 86400|--start-time|86400"
  "start_time_negative|2|bad value for --start-time: -1|--start-time|-1"
  "dfi_zero|2|bad value for --set: dfi=0|--set|dfi=0"
  "dfi_fraction|2|bad value for --set: dfi=2[.]5|--set|dfi=2.5"
  "profile_two|2|bad value for --set: profile=2|--set|profile=2"
  "graph_mode_half|2|bad value for --set: graphMode=0[.]5|--set|graphMode=0.5"
  "value_infinite|2|bad value for --set: B=inf|--set|B=inf"
  "scale_zero|2|bad value for --set: B=0|--set|B=0"
  "scale_negative|2|bad value for --set: A=-1|--set|A=-1"
  "value_overflowing|2|bad value for --set: M=1e999|--set|M=1e999"
  "value_missing|2|bad value for --set: N|--set|N"
  "unknown_field|2|--set of an unknown name: fps=2|--set|fps=2"
  "page_both|2|bad value for --page: both|--page|both"
  "empty_file_name|2|--png needs a file name|--png="
  "output_folder_missing|1|cannot write nofolder/trace[.]csv|--keys|x 1|--frames|3|--trace|nofolder/trace.csv"
  "output_folder_a_file|1|cannot write afile/history[.]csv|--keys|x 1|--frames|3|--history|afile/history.csv"
  "output_onto_a_folder|1|cannot write taken|--keys|x 1|--frames|3|--text|taken"
)

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" fields "${ROW}")
  list(POP_FRONT fields name status pattern)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/out" "${WORK}/taken")
  file(WRITE "${WORK}/afile" "")
  file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE "${WORK}" "${WORK}/*")
  # The outputs come first, so that an option at the end still lacks its value.
  execute_process(
    COMMAND "${TOOL}" --png out/page.png --text out/page.txt --trace out/trace.csv --history out/history.csv
            ${fields}
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB_RECURSE after LIST_DIRECTORIES true RELATIVE "${WORK}" "${WORK}/*")
  set(faults "")
  if(NOT result STREQUAL status)
    string(APPEND faults "status ${result}, not ${status}; ")
  endif()
  if(NOT out STREQUAL "")
    string(APPEND faults "stdout not empty; ")
  endif()
  if(NOT err MATCHES "^camsim-replay: [^\n]*${pattern}[^\n]*\n$")
    string(APPEND faults "stderr is not one line naming the fault; ")
  endif()
  if(NOT before STREQUAL after)
    string(APPEND faults "files left behind (${after}); ")
  endif()
  if(faults)
    message(FATAL_ERROR "${name}: ${faults}\nstderr: ${err}")
  endif()
  return()
endif()

if(TARGET camsim-replay)
  foreach(row IN LISTS replay_error_rows)
    string(REGEX MATCH "^[^|]*" name "${row}")
    add_test(NAME replay_refuses_${name}
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:camsim-replay>
                     -DWORK=${CMAKE_BINARY_DIR}/replay-errors/${name} "-DROW=${row}"
                     -P ${CMAKE_CURRENT_LIST_FILE})
  endforeach()
endif()
