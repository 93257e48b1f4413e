# The documents against the programs, scripts and Makefile they describe.
find_program(PERL perl)
if(TARGET camsim-replay AND PERL AND NOT CAMSIM_FUZZ)
  add_test(NAME documents_match_the_programs
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/documents/documents.sh ${CMAKE_SOURCE_DIR}
                   $<TARGET_FILE:camsim-replay>)
endif()
# One name for each thing in each language: docs/glossary.md's table against every text for people.
add_test(NAME documents_keep_the_glossary
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/documents/glossary.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/glossary-test)
