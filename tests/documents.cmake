# The documents against the programs, scripts and Makefile they describe.
find_program(PERL perl)
find_program(LOCALEDEF localedef)
if(TARGET camsim-replay AND PERL AND LOCALEDEF AND NOT CAMSIM_FUZZ)
  add_test(NAME documents_match_the_programs
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/documents/documents.sh ${CMAKE_SOURCE_DIR}
                   $<TARGET_FILE:camsim-replay> ${CMAKE_BINARY_DIR}/documents-test)
endif()
