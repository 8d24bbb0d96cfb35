# POWEROFF.COM: the end of an end-to-end run on QEMU, which it stops.
add_dos_program(POWEROFF
    ENTRY PowerOffMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/poweroff.cpp)
