# camsim-replay refuses bad input clearly: one line on stderr that starts with the tool's name
# and names the fault, status 2 for a bad command line (the line names what would be valid and
# ends with the pointer to --help) and 1 for an output that cannot be written, nothing on stdout,
# and no output file, whole or partial, left behind.
#
# Included by the build, this file registers one test per row of the table; run with -P it
# checks one row (TOOL, WORK and ROW given with -D).
#
# A row: name | status | what stderr must match | the arguments. Every run also asks for the
# four outputs in out/ that the row does not name itself, none of which may appear; out/ holds a
# link "link.png" to the picture's file and a hard link "hard.csv" to "afile", and the folder a
# file "afile" and an empty folder "taken" to write into.
set(replay_error_rows
  "unknown_option|2|unknown option: --bogus|--bogus"
  "unknown_option_with_value|2|unknown option: --colour|--colour=red"
  "stray_argument|2|unexpected argument: stray [(]options begin with --|stray"
  "single_dash|2|unexpected argument: -k|-k|x 1"
  "missing_value|2|--frames needs a value [(]a whole number 0 or more[)]|--frames"
  "bad_key_token|2|--keys: bad key token: bogus [(]KEY, KEY[*]COUNT or FRAME:KEY.* one character or space, .*[)]|--keys|x 1 bogus"
  "key_name_misspelt|2|bad key token: entr |--keys|entr"
  "empty_key_after_frame|2|bad key token: 3: |--keys|3:"
  "frame_zero|2|frame numbers count from 1: 0:x|--keys|0:x"
  "repeat_zero|2|repeat count outside 1 … 1000000: x[*]0|--keys|x*0"
  "repeat_too_large|2|repeat count outside .*: x[*]1000001|--keys|x*1000001"
  "presses_past_the_bound|2|--keys: the script presses 2000000 keys in all, more than the 1000000 a run takes|--keys|+*1000000 -*1000000"
  "gif_without_frames|2|--gif would hold no frame: --frames 0 is below --gif-every 1|--frames|0|--gif|out/e.gif"
  "gif_every_past_frames|2|--gif would hold no frame: --frames 3 is below --gif-every 4|--frames|3|--gif-every|4|--gif|out/e.gif"
  "frames_negative|2|bad value for --frames: -1 [(]a whole number 0 or more[)]|--frames|-1"
  "frames_fraction|2|bad value for --frames: 1[.]5 [(]|--frames|1.5"
  "frames_word|2|bad value for --frames: x [(]|--frames|x"
  "frames_too_large|2|bad value for --frames: 99999999999999999999 [(]|--frames|99999999999999999999"
  "frame_time_zero|2|bad value for --frame-time: 0 [(]a number of seconds above 0[)]|--frame-time|0"
  "frame_time_negative|2|bad value for --frame-time: -0[.]1 [(]|--frame-time|-0.1"
  "frame_time_nan|2|bad value for --frame-time: nan [(]|--frame-time|nan"
  "start_time_past_midnight|2|bad value for --start-time: 86400 [(]seconds since midnight, 0 or more and below 86400[)]|--start-time|86400"
  "start_time_negative|2|bad value for --start-time: -1 [(]|--start-time|-1"
  "start_time_infinite|2|bad value for --start-time: inf [(]|--start-time|inf"
  "dfi_zero|2|bad value for --set: dfi=0 [(]dfi must be a whole number 1 or more[)]|--set|dfi=0"
  "dfi_fraction|2|bad value for --set: dfi=2[.]5 [(]dfi must be a whole number 1 or more[)]|--set|dfi=2.5"
  "dfi_negative|2|bad value for --set: dfi=-3 [(]|--set|dfi=-3"
  "profile_two|2|bad value for --set: profile=2 [(]profile must be 0 or 1[)]|--set|profile=2"
  "graph_mode_half|2|bad value for --set: graphMode=0[.]5 [(]graphMode must be 0 or 1[)]|--set|graphMode=0.5"
  "value_infinite|2|bad value for --set: B=inf [(]|--set|B=inf"
  "value_not_a_number|2|bad value for --set: M=nan [(]M must be a finite number[)]|--set|M=nan"
  "scale_zero|2|bad value for --set: B=0 [(]B must be greater than 0, at least 2[.]2250738585072014e-308[)]|--set|B=0"
  "scale_negative|2|bad value for --set: A=-1 [(]|--set|A=-1"
  "value_overflowing|2|bad value for --set: M=1e999 [(]|--set|M=1e999"
  "value_empty|2|bad value for --set: M= [(]|--set|M="
  "value_missing|2|bad value for --set: N [(]NAME=VALUE is expected[)]|--set|N"
  "value_decimal_comma|2|bad value for --set: M=1,5 [(]M must be a finite number. write the decimal point: 1[.]5[)]|--set|M=1,5"
  "unknown_field|2|unknown name for --set: fps=2 [(]one of [A-Za-z]+(, [A-Za-z]+)*[)]|--set|fps=2"
  "unknown_field_one_letter|2|unknown name for --set: Q=1 [(]|--set|Q=1"
  "page_both|2|bad value for --page: both [(]shown or drawn[)]|--page|both"
  "lang_other|2|bad value for --lang: xx [(][a-z]+(, [a-z]+)* or [a-z]+[)]|--lang|xx"
  "lang_upper_case|2|bad value for --lang: EN [(][a-z]+(, [a-z]+)* or [a-z]+[)]|--lang|EN"
  "png_aspect_square|2|bad value for --png-aspect: 1:1 [(]native or 4:3[)]|--png-aspect|1:1"
  "gif_every_zero|2|bad value for --gif-every: 0 [(]a whole number 1 or more[)]|--gif-every|0"
  "empty_file_name|2|--png needs a file name [(]a file name, or - for standard output[)]|--png="
  "two_on_standard_output|2|--exact and --gif both write to standard output|--exact|-|--gif|-"
  "summary_with_value|2|--summary takes no value|--summary=yes"
  "plot_bad_extension|2|bad value for --plot: out/turn[.]jpg [(]a file name ending in [.]svg, [.]pdf or [.]png[)]|--plot|out/turn.jpg"
  "plot_no_extension|2|bad value for --plot: out[.]d/turn [(]a file name ending in [.]svg|--plot|out.d/turn"
  "plot_standard_output|2|bad value for --plot: - [(]a file name ending in [.]svg|--plot|-"
  "summary_and_standard_output|2|--exact and --summary both write to standard output|--summary|--exact|-"
  "one_file_twice|2|--text and --exact both name the file out/page[.]txt [(]each output needs its own file[)]|--exact|out/page.txt"
  "one_file_by_two_paths|2|--png and --gif both name the file [.]/out/[.]/page[.]png|--gif|./out/./page.png"
  "one_file_through_a_link|2|--png and --gif both name the file out/link[.]png|--gif|out/link.png"
  "one_new_file_by_a_bare_name|2|--trace and --history both name the file [.]/bare[.]csv [(]|--trace|bare.csv|--history|./bare.csv"
  "one_file_by_a_hard_link|2|--trace and --history both name the file out/hard[.]csv [(]|--trace|afile|--history|out/hard.csv"
  "standard_output_by_two_names|2|--exact and --gif both name the file /dev/stdout [(]each output|--exact|-|--gif|/dev/stdout"
  "standard_output_as_a_descriptor|2|--exact and --gif both name the file /proc/self/fd/1 [(]|--exact|/proc/self/fd/1|--gif|-"
  "output_given_twice|2|--trace is given twice [(]each output is written once[)]|--trace|out/a.csv|--trace|out/b.csv"
  "flag_given_twice|2|--summary is given twice [(]|--summary|--summary"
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
  file(CREATE_LINK page.png "${WORK}/out/link.png" SYMBOLIC)
  file(CREATE_LINK "${WORK}/afile" "${WORK}/out/hard.csv")
  file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE "${WORK}" "${WORK}/*")
  # The outputs come first, so that an option at the end still lacks its value.
  set(outputs "")
  foreach(output --png:out/page.png --text:out/page.txt --trace:out/trace.csv --history:out/history.csv)
    string(REPLACE ":" ";" output "${output}")
    list(GET output 0 option)
    list(FIND fields "${option}" named)
    if(named EQUAL -1 AND NOT fields MATCHES "^${option}=|;${option}=")
      list(APPEND outputs ${output})
    endif()
  endforeach()
  execute_process(
    COMMAND "${TOOL}" ${outputs} ${fields}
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
  if(status STREQUAL "2" AND NOT err MATCHES "; see camsim-replay --help\n$")
    string(APPEND faults "the refusal does not end with the pointer to --help; ")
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
