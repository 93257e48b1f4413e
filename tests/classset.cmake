# camsim-classset's draw and key in the test binary; its documents end to end through the built
# program (the QR codes read back with zbarimg, the texts with pdftotext).
target_link_libraries(camsim_tests PRIVATE camsim_classset)
if(TARGET camsim-classset)
  add_test(NAME classset_documents
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/classset/classset_cases.sh ${CMAKE_SOURCE_DIR} $<TARGET_FILE:camsim-classset>
                   $<TARGET_FILE:camsim-replay> ${CMAKE_BINARY_DIR}/classset-e2e)
  set_tests_properties(classset_documents PROPERTIES TIMEOUT 300)
endif()
