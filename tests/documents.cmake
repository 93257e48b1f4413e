# The documents against the programs, scripts and Makefile they describe.
find_program(PERL perl)
if(TARGET camsim-replay AND PERL AND NOT CAMSIM_FUZZ)
  add_test(NAME documents_match_the_programs
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/documents/documents.sh ${CMAKE_SOURCE_DIR}
                   $<TARGET_FILE:camsim-replay>)
endif()
