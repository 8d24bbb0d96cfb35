# End-to-end tests: the real .COM programs on two PCs that we did not write,
# DOSBox (under Xvfb) and QEMU with FreeDOS, driven by key presses, checked
# through screenshots, state dumps and the files they write, and every
# screenshot compared with the same program on the simulated PC. Every test
# runs on each PC: E2E_PC names it, the CTest name and label say which
# (E2E.DOSBox.*, label dosbox; E2E.QEMU.*, label qemu). They need the DOS
# programs (fixture dos_programs of tests/built.cmake).
find_package(PNG REQUIRED)

# The FreeDOS boot floppy of the tree; a QEMU run that does not find it fails
# and names it, the configuration does not need it.
set(FREEDOS_FLOPPY ${CMAKE_SOURCE_DIR}/third_party/freedos/freedos722.img)

add_library(e2e_support STATIC
    e2e/picture.cpp
    e2e/machine.cpp
    e2e/dosbox.cpp
    e2e/qemu.cpp
    e2e/fidelity.cpp
    e2e/scenario.cpp)
target_link_libraries(e2e_support PUBLIC test_support GTest::gtest PNG::PNG snapshot screenshot crunch sim platform)
target_compile_definitions(e2e_support PRIVATE DOS_PROGRAM_DIR="${DOS_OUTPUT_DIR}" FREEDOS_FLOPPY="${FREEDOS_FLOPPY}")

# One test program per DOS program (each links that program's code for the
# simulated PC), one for the harness, one for the DOS test programs of the
# backend and the VGA services, one for LOADFONT, one for the self-loading
# font that fontconv writes and one for the packer. The
# packer's runs need more room than the FreeDOS floppy has: they run in DOSBox
# only.
foreach(name harness test_programs glyphedit logoglow loadfont font_program pack)
    add_executable(e2e_${name}_test e2e/${name}_test.cpp)
    target_link_libraries(e2e_${name}_test PRIVATE e2e_support GTest::gtest_main)
    gtest_discover_tests(e2e_${name}_test
        TEST_PREFIX E2E.DOSBox.
        PROPERTIES LABELS dosbox ENVIRONMENT E2E_PC=dosbox TIMEOUT 150 FIXTURES_REQUIRED dos_programs)
    if(NOT name STREQUAL pack)
        gtest_discover_tests(e2e_${name}_test
            TEST_PREFIX E2E.QEMU.
            PROPERTIES LABELS qemu ENVIRONMENT E2E_PC=qemu TIMEOUT 150 FIXTURES_REQUIRED dos_programs)
    endif()
endforeach()
# The PCs without a VGA are DOSBox's machine types; QEMU's VGA is always there.
add_executable(e2e_no_vga_test e2e/no_vga_test.cpp)
target_link_libraries(e2e_no_vga_test PRIVATE e2e_support GTest::gtest_main)
gtest_discover_tests(e2e_no_vga_test
    TEST_PREFIX E2E.DOSBox.
    PROPERTIES LABELS dosbox ENVIRONMENT E2E_PC=dosbox TIMEOUT 150 FIXTURES_REQUIRED dos_programs)
target_link_libraries(e2e_glyphedit_test PRIVATE glyphedit)
target_link_libraries(e2e_logoglow_test PRIVATE logoglow)
target_link_libraries(e2e_loadfont_test PRIVATE loadfont)
target_link_libraries(e2e_font_program_test PRIVATE loadfont version)
target_compile_definitions(e2e_font_program_test PRIVATE FONTCONV_PATH="$<TARGET_FILE:fontconv>")
target_link_libraries(e2e_pack_test PRIVATE pack)
target_compile_definitions(e2e_pack_test PRIVATE DOS_OBJ_DIR="${DOS_OBJ_DIR}")

# The release (fixture release of tests/built.cmake): its floppy image on
# each PC, its ZIP against the image.
add_executable(e2e_release_test e2e/release_test.cpp)
target_link_libraries(e2e_release_test PRIVATE e2e_support glyphedit logoglow GTest::gtest_main)
target_compile_definitions(e2e_release_test PRIVATE RELEASE_DIR="${RELEASE_DIR}" SAMPLE_FONT="${SAMPLE_FONT}"
    RELEASE_NAME="${RELEASE_NAME}" RELEASE_VERSION="${RELEASE_VERSION}" LICENSE_FILE="${CMAKE_SOURCE_DIR}/LICENSE")
gtest_discover_tests(e2e_release_test
    TEST_PREFIX E2E.DOSBox.
    PROPERTIES LABELS dosbox ENVIRONMENT E2E_PC=dosbox TIMEOUT 150 FIXTURES_REQUIRED release)
# On QEMU only the tests that run the floppy on a PC; the others read files.
gtest_discover_tests(e2e_release_test
    TEST_PREFIX E2E.QEMU.
    TEST_FILTER *FromTheFloppy*
    PROPERTIES LABELS qemu ENVIRONMENT E2E_PC=qemu TIMEOUT 150 FIXTURES_REQUIRED release)
