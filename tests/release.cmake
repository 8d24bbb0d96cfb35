# The release as make dist makes it, for the tests of tests/e2e/release_test.cpp:
# a fixture that runs tools/make-dist.sh on the DOS build into the release
# folder of this build (label dosbox, as it needs the DOS programs).
set(RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/release-name.sh
    OUTPUT_VARIABLE RELEASE_NAME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
add_test(NAME release_build
    COMMAND ${CMAKE_SOURCE_DIR}/tools/make-dist.sh ${DOS_OUTPUT_DIR} ${RELEASE_DIR})
set_tests_properties(release_build PROPERTIES
    FIXTURES_SETUP release
    FIXTURES_REQUIRED dos_programs
    LABELS dosbox
    TIMEOUT 60)

# make install's script into a DESTDIR of this build, and the installed
# fontconv and man page used from there.
add_test(NAME install_into_destdir
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh $<TARGET_FILE:fontconv> ${RELEASE_DIR}/${RELEASE_NAME}.ZIP
            ${CMAKE_BINARY_DIR}/install-test)
set_tests_properties(install_into_destdir PROPERTIES
    FIXTURES_REQUIRED release
    LABELS dosbox
    TIMEOUT 60)
