# IMGDUMP.COM: writes its own image as it runs to a file, for the tests of
# the packer (tests/e2e/pack_test.cpp); and the start code of a test build
# whose processor test fails on a 386, for the refusal.
add_dos_program(IMGDUMP
    ENTRY ImageDumpMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/imgdump.cpp)
add_packed_start(PACKOLD DEFINES PROBE_FLAGS=0)
