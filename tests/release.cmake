# make install's script into a DESTDIR of this build, and the installed
# fontconv and man page used from there.
add_test(NAME install_into_destdir
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh $<TARGET_FILE:fontconv> ${RELEASE_DIR}/${RELEASE_NAME}.ZIP
            ${CMAKE_BINARY_DIR}/install-test)
set_tests_properties(install_into_destdir PROPERTIES
    FIXTURES_REQUIRED release
    LABELS dos
    TIMEOUT 60)
