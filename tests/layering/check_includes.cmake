# Fails, naming the file and the include, where a source includes a folder beneath which its own
# folder does not lie. The kinematics, the display and the messages for people stand on nothing
# of the project; the windows and the screens on the kinematics and the display; the frame loop
# on all of those; the reports of a run on the kinematics, the display's character set and the
# messages; a host on everything but the tools and the other hosts. tools/, bench/ and tests/
# may use everything.
set(allowed_core core)
set(allowed_display display)
set(allowed_messages messages)
set(allowed_sim sim core display)
set(allowed_screens screens core display)
set(allowed_app app sim screens core display messages)
set(allowed_report report core display messages)
set(allowed_host host report app sim screens core display messages)
# Of display/, the reports include only its character set.
set(allowed_report_display display/cp866.h)

set(breaches "")
foreach(folder core display messages sim screens app report host)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      string(REGEX REPLACE "/.*" "" top "${included}")
      list(FIND allowed_${folder} "${top}" at)
      if(at GREATER -1 AND DEFINED allowed_${folder}_${top})
        list(FIND allowed_${folder}_${top} "${included}" at)
      endif()
      # A host includes of host/ only its own folder.
      if(folder STREQUAL "host" AND top STREQUAL "host")
        file(RELATIVE_PATH own "${SOURCE_DIR}/host" "${source}")
        string(REGEX REPLACE "/.*" "" own "${own}")
        if(NOT included MATCHES "^host/${own}/")
          set(at -1)
        endif()
      endif()
      if(at EQUAL -1)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        string(APPEND breaches "\n  ${name} includes ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(breaches)
  message(FATAL_ERROR "includes against the layering:${breaches}")
endif()
