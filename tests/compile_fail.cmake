# A screen text with a character outside code page 866 is refused by the compiler, for that reason
# (the message quotes the conversion's refusal), while its twin with a character of the code page
# compiles with the same command.
foreach(source foreign_character allowed_character)
  set(compile_${source} ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only -fdiagnostics-color=never
      -I ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/compile_fail/${source}.cpp)
endforeach()
add_test(NAME cp866_literal_outside_the_code_page_does_not_compile COMMAND ${compile_foreign_character})
set_tests_properties(cp866_literal_outside_the_code_page_does_not_compile PROPERTIES
                     PASS_REGULAR_EXPRESSION "error:.*throw NotInCodePage866")
add_test(NAME cp866_literal_inside_the_code_page_compiles COMMAND ${compile_allowed_character})
