# SETMODE.COM: sets 80 x 25 colour text through the BIOS, as any program
# that starts with a mode set does, or (SETMODE ROMFONT) loads the ROM font;
# for the end-to-end tests of LOADFONT.
add_dos_program(SETMODE
    ENTRY SetModeMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/setmode.cpp)
