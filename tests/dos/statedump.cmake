# STATEDMP.COM: the screen and adapter state as a snapshot file, for the
# end-to-end tests.
add_dos_program(STATEDMP
    ENTRY StateDumpMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/statedump.cpp
    LIBRARIES snapshot_format)
