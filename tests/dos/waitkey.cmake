# WAITKEY.COM: a key in, its character code out as exit code; the harness
# test program, and a following command after a program under test.
add_dos_program(WAITKEY
    ENTRY WaitKeyMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/waitkey.cpp)
