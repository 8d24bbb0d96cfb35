# The DOS programs, built for the tests that run them in DOSBox: a fixture
# that configures and builds the DOS tree the way `make dos` does. Tests that
# need the .COM files require the fixture `dos_programs` and find them in
# DOS_OUTPUT_DIR.
set(DOS_OBJ_DIR ${CMAKE_SOURCE_DIR}/build/dos-obj CACHE PATH "Build folder of the DOS programs")

add_test(NAME dos_programs_build
    COMMAND sh -c "\"$0\" -S \"$1\" -B \"$2\" -DDOS_BUILD=ON -DCMAKE_TOOLCHAIN_FILE=\"$1/cmake/dos-toolchain.cmake\" -DHOST_BUILD_DIR=\"$3\" -DDOS_OUTPUT_DIR=\"$4\" >/dev/null && \"$0\" --build \"$2\""
        ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR} ${DOS_OBJ_DIR} ${CMAKE_BINARY_DIR} ${DOS_OUTPUT_DIR})
set_tests_properties(dos_programs_build PROPERTIES
    FIXTURES_SETUP dos_programs
    LABELS dosbox
    TIMEOUT 300)
