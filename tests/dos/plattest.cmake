# PLATTEST.COM: checks the real-mode backend and the console on a PC in DOSBox.
add_dos_program(PLATTEST
    ENTRY PlatformTestMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plattest.cpp
    LIBRARIES console)
