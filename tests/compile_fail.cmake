# A screen text with a character outside code page 866 must be refused by the compiler.
add_test(NAME cp866_literal_outside_the_code_page_does_not_compile
         COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only -I ${CMAKE_SOURCE_DIR}
                 ${CMAKE_SOURCE_DIR}/tests/compile_fail/foreign_character.cpp)
set_tests_properties(cp866_literal_outside_the_code_page_does_not_compile PROPERTIES WILL_FAIL TRUE)
