# glyphedit: the logic alone, and whole sessions on the simulated PC.
add_executable(glyphedit_tests
    glyphedit_tables_test.cpp
    glyphedit_export_test.cpp
    glyphedit_files_test.cpp
    glyphedit_session_test.cpp)
target_link_libraries(glyphedit_tests PRIVATE glyphedit platform GTest::gtest_main)
target_compile_definitions(glyphedit_tests PRIVATE
    GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
gtest_discover_tests(glyphedit_tests)
