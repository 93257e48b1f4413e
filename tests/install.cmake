# scripts/install-deps.sh with the machine's package tools stood in for.
add_test(NAME install_deps_cases
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install/install_deps_cases.sh ${CMAKE_SOURCE_DIR}/scripts/install-deps.sh
                 ${CMAKE_BINARY_DIR}/install-deps-test)
