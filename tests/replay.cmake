# End-to-end tests of camsim-replay: the real program run through the built tool.
if(TARGET camsim-replay)
  foreach(case pages english first_frame trace edits repeat files signals descriptors refusals stops)
    add_test(NAME replay_${case}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/replay_cases.sh $<TARGET_FILE:camsim-replay>
                     ${CMAKE_BINARY_DIR}/replay-e2e/${case} ${case})
  endforeach()
  # A fault in how outputs are opened can leave a reader or the run itself waiting.
  set_tests_properties(replay_files replay_signals replay_descriptors replay_refusals PROPERTIES TIMEOUT 300)
  add_test(NAME replay_conventions
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/replay_cases.sh $<TARGET_FILE:camsim-replay>
                   ${CMAKE_BINARY_DIR}/replay-e2e/conventions conventions ${PROJECT_VERSION})
  # The worked examples of README and of docs/ and the pictures they make, and each Russian
  # translation's examples the same as the English document's, so that neither can drift.
  file(GLOB english_documents RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
  list(FILTER english_documents EXCLUDE REGEX "\\.ru\\.md$|/glossary\\.md$")
  add_test(NAME replay_readme_examples
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/readme_examples.sh $<TARGET_FILE:camsim-replay>
                   ${CMAKE_BINARY_DIR}/replay-e2e/readme README.md ${english_documents})
endif()
