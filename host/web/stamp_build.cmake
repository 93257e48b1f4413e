# Writes one build's index.html and sw.js into the page's folder: its version (a hash of all the
# build's files) into both, so that the page differs with every build, and the SHA-256 of each
# file into sw.js, which keeps and serves the files of one build together.
#   cmake -DSOURCE=DIR -DFOLDER=DIR -DFILES="index.html;page.js;…" -P stamp_build.cmake
# FILES names the build's files; index.html and sw.js are written from SOURCE, the others are
# read in FOLDER as the build left them. One that is not there (the icon, when the build was
# not run through make) is not part of the build.
cmake_minimum_required(VERSION 3.20)
foreach(variable SOURCE FOLDER FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "stamp_build.cmake: ${variable} is not set")
  endif()
endforeach()

set(stamped index.html sw.js)
set(files "")
set(summary "")
foreach(name IN LISTS FILES)
  if(name IN_LIST stamped)
    set(from "${SOURCE}/${name}")
  else()
    set(from "${FOLDER}/${name}")
  endif()
  if(NOT EXISTS "${from}")
    continue()
  endif()
  file(SHA256 "${from}" hash)
  string(APPEND summary "${name} ${hash}\n")
  if(NOT name STREQUAL "sw.js")
    list(APPEND files "${name}")
  endif()
endforeach()
string(SHA256 version "${summary}")
string(SUBSTRING "${version}" 0 16 CAMSIM_BUILD)

configure_file("${SOURCE}/index.html" "${FOLDER}/index.html" @ONLY)
set(entries "")
foreach(name IN LISTS files)
  file(SHA256 "${FOLDER}/${name}" hash)
  list(APPEND entries "\"${name}\":\"${hash}\"")
endforeach()
list(JOIN entries "," CAMSIM_FILES)
set(CAMSIM_FILES "{${CAMSIM_FILES}}")
configure_file("${SOURCE}/sw.js" "${FOLDER}/sw.js" @ONLY)
