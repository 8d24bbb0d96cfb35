# The layering of the host build: the program libraries do not see the
# simulated PC. The probe, built on demand with their include path, names a
# header of the simulated PC and must fail on it.
add_library(layering_probe OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/layering_probe.cpp)
target_link_libraries(layering_probe PRIVATE glyphedit logoglow loadfont)
add_test(NAME Layering.ProgramCodeDoesNotSeeTheSimulatedPc
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layering_probe)
set_tests_properties(Layering.ProgramCodeDoesNotSeeTheSimulatedPc PROPERTIES
    PASS_REGULAR_EXPRESSION "pc\\.h: No such file")
