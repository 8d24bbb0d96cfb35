# glyphedit: the logic alone, and whole sessions on the simulated PC.
add_executable(glyphedit_tests
    ${CMAKE_CURRENT_LIST_DIR}/glyphedit_tables_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/glyphedit_export_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/glyphedit_file_dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/glyphedit_session_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/glyphedit_command_line_test.cpp)
target_link_libraries(glyphedit_tests PRIVATE glyphedit loadfont sim test_support GTest::gtest_main)
target_compile_definitions(glyphedit_tests PRIVATE
    GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
gtest_discover_tests(glyphedit_tests)
