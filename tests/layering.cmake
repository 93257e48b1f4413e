# The folders' layering: what each folder's sources may include of the project.
add_test(NAME layering_includes
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/layering/check_includes.cmake)
