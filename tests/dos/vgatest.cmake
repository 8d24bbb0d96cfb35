# VGATEST.COM: the VGA display services in DOSBox (run by the end-to-end
# tests, tests/e2e/test_programs_test.cpp).
add_dos_program(VGATEST
    ENTRY VgaTestMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/vgatest.cpp
    LIBRARIES vga)
