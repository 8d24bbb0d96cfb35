# The layering: the folders' includes as the README lists them, from the
# bottom floor up, and the program libraries of the host build blind to the
# simulated PC. The probe, built on demand with their include path, names a
# header of the simulated PC and must fail on it.
add_executable(include_graph_test ${CMAKE_CURRENT_LIST_DIR}/include_graph_test.cpp)
target_compile_definitions(include_graph_test PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(include_graph_test PRIVATE GTest::gtest_main)
gtest_discover_tests(include_graph_test)

add_library(layering_probe OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/layering_probe.cpp)
target_link_libraries(layering_probe PRIVATE glyphedit logoglow loadfont)
add_test(NAME Layering.ProgramCodeDoesNotSeeTheSimulatedPc
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layering_probe)
set_tests_properties(Layering.ProgramCodeDoesNotSeeTheSimulatedPc PROPERTIES
    PASS_REGULAR_EXPRESSION "pc\\.h: No such file")
