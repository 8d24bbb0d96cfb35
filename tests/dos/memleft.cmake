# MEMLEFT.COM: leaves the next program little memory, for the test of the
# memory check of packed programs (tests/e2e/pack_test.cpp).
add_dos_program(MEMLEFT
    ENTRY MemLeftMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/memleft.cpp)
