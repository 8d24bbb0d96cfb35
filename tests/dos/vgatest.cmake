# VGATEST.COM: the VGA display services in DOSBox (run by tests/vga.cmake).
add_dos_program(VGATEST
    ENTRY VgaTestMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/vgatest.cpp
    LIBRARIES vga)
