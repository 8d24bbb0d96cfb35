# BREAKKEY.COM: a resident helper of the end-to-end tests that raises the
# BIOS break interrupt on F12.
add_dos_program(BREAKKEY
    ENTRY BreakKeyMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/breakkey.cpp)
