# Messages for people: every message marked in the sources is translated in every po/LANG.po,
# and the programs speak Russian under a Russian locale and English otherwise.
find_program(XGETTEXT xgettext)
find_program(MSGCMP msgcmp)
if(XGETTEXT AND MSGCMP AND NOT CAMSIM_FUZZ)
  add_test(NAME messages_catalogue_complete
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/messages/catalogue.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/messages-test)
endif()
if(TARGET camsim AND TARGET camsim-replay AND NOT CAMSIM_FUZZ)
  add_test(NAME messages_follow_the_locale
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/messages/languages.sh $<TARGET_FILE:camsim>
                   $<TARGET_FILE:camsim-replay> ${CMAKE_BINARY_DIR}/messages-locales)
endif()
