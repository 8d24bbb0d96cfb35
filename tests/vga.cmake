# The VGA display services on the simulated PC (VGATEST.COM runs them in
# DOSBox with the end-to-end tests).
add_executable(vga_test
    ${CMAKE_CURRENT_LIST_DIR}/palette_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dac_entry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/palette_registers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cursor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/glyph_access_test.cpp)
target_link_libraries(vga_test PRIVATE vga sim GTest::gtest_main)
gtest_discover_tests(vga_test)
