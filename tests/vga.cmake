# The VGA display services: host tests on the simulated PC, and VGATEST.COM
# in DOSBox (label dosbox: `make test` runs it, `make test-host` does not).
add_executable(vga_test
    ${CMAKE_CURRENT_LIST_DIR}/palette_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dac_entry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/palette_registers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cursor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/glyph_access_test.cpp)
target_link_libraries(vga_test PRIVATE vga sim GTest::gtest_main)
gtest_discover_tests(vga_test)

add_test(NAME VgaServices.InDosbox
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/dos/vgatest-run.sh ${DOS_OUTPUT_DIR}/VGATEST.COM)
set_tests_properties(VgaServices.InDosbox PROPERTIES
    FIXTURES_REQUIRED dos_programs
    LABELS dosbox
    TIMEOUT 60)
