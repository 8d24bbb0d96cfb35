# The simulated PC's own tests.
add_executable(sim_test
    ${CMAKE_CURRENT_LIST_DIR}/sim_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sim_vga_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sim_bios_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sim_dos_test.cpp)
target_link_libraries(sim_test PRIVATE sim platform GTest::gtest_main)
gtest_discover_tests(sim_test)

# The program code's libraries keep every writable global in program_state.
set(program_libraries "")
foreach(module console screens vga glyphedit logoglow)
    get_property(module_targets DIRECTORY ${CMAKE_SOURCE_DIR}/${module} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${module_targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            list(APPEND program_libraries $<TARGET_FILE:${target}>)
        elseif(type STREQUAL "OBJECT_LIBRARY")
            list(APPEND program_libraries "$<TARGET_OBJECTS:${target}>")
        endif()
    endforeach()
endforeach()
if(program_libraries)
    add_test(NAME SimProgramState.EveryWritableGlobalIsProgramState
        COMMAND ${CMAKE_SOURCE_DIR}/platform/sim/check_program_state.sh ${program_libraries})
endif()

# The lint itself: it must name the stray global of a sample library, and
# only that one.
add_library(sim_state_lint_sample STATIC ${CMAKE_CURRENT_LIST_DIR}/sim_state_lint_test.cpp)
target_link_libraries(sim_state_lint_sample PRIVATE platform)
add_test(NAME SimProgramState.LintNamesAStrayGlobal
    COMMAND ${CMAKE_SOURCE_DIR}/platform/sim/check_program_state.sh $<TARGET_FILE:sim_state_lint_sample>)
set_tests_properties(SimProgramState.LintNamesAStrayGlobal PROPERTIES
    PASS_REGULAR_EXPRESSION "BadCounter" FAIL_REGULAR_EXPRESSION "GoodCounter")
