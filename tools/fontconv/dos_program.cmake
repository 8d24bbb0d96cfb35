# The stub of the self-loading font (FONTPROG, loadfont/font_program.cpp)
# for fontconv, made in the host build: a DOS build of its own in
# font-program/ (configured as make dos configures build/dos-obj, over this
# build's packer and images), which links the stub alone; then
# dos_program_stub.cmake writes its image, the packer's start code and the
# memory the program needs as dos_program_stub.cpp, which fontconv here
# and the browser build (from this build's folder) compile. The host build
# thus needs the DOS build's toolchain, the stock g++ of make dos.
include(ExternalProject)
set(stub_build ${CMAKE_BINARY_DIR}/font-program)
set(stub_elf ${stub_build}/loadfont/FONTPROG.elf)
set(stub_image ${stub_build}/loadfont/FONTPROG.COM)
set(stub_start ${stub_build}/platform/dos/PACKSTRT.BIN)
ExternalProject_Add(font_program_dos
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${stub_build}
    CMAKE_ARGS -DDOS_BUILD=ON -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/dos-toolchain.cmake
        -DHOST_BUILD_DIR=${CMAKE_BINARY_DIR} -DDOS_OUTPUT_DIR=${stub_build}/unused
    # Its own make, not a part of this one's jobs (whose flags it is not given).
    BUILD_COMMAND ${CMAKE_COMMAND} -E env MAKEFLAGS= ${CMAKE_COMMAND} --build ${stub_build} --target FONTPROG PACKSTRT
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${stub_elf} ${stub_image} ${stub_start})
# The DOS build's configuration wants the packer and the images made.
add_dependencies(font_program_dos pack_com images)
set(FONT_PROGRAM_IMAGE ${stub_image} CACHE INTERNAL "The self-loading font's stub, for the tests")
set(FONT_PROGRAM_START ${stub_start} CACHE INTERNAL "The start code of packed programs, for the tests")
set(DOS_PROGRAM_STUB ${CMAKE_CURRENT_BINARY_DIR}/dos_program_stub.cpp)
add_custom_command(OUTPUT ${DOS_PROGRAM_STUB}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DELF=${stub_elf} -DIMAGE=${stub_image} -DSTART=${stub_start}
        -DOUTPUT=${DOS_PROGRAM_STUB} -P ${CMAKE_CURRENT_LIST_DIR}/dos_program_stub.cmake
    DEPENDS font_program_dos ${stub_elf} ${stub_image} ${stub_start} ${CMAKE_CURRENT_LIST_DIR}/dos_program_stub.cmake
    VERBATIM)
