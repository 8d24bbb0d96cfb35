# The real-mode backend on an emulated PC: PLATTEST.COM in a headless DOSBox.
add_test(NAME DosPlatform.BackendInDosbox
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/dos/plattest-dosbox.sh ${DOS_OUTPUT_DIR}/PLATTEST.COM)
set_tests_properties(DosPlatform.BackendInDosbox PROPERTIES
    FIXTURES_REQUIRED dos_programs
    LABELS dosbox
    TIMEOUT 60)
