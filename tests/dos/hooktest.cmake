# HOOKTEST.COM: mode sets, font loads, registers and free memory, as a
# program finds them with an INT 10h hook in front of the BIOS and without;
# for the end-to-end tests of LOADFONT's resident copy.
add_dos_program(HOOKTEST
    ENTRY HookTestMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/hooktest.cpp
    LIBRARIES console)
