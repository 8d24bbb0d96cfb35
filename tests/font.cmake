# The generator of the sample font and the sample font itself.
add_executable(font_test ${CMAKE_CURRENT_LIST_DIR}/font_test.cpp)
target_link_libraries(font_test PRIVATE font_source GTest::gtest_main)
target_compile_definitions(font_test PRIVATE SAMPLE_FONT_SOURCE="${CMAKE_SOURCE_DIR}/release/sample_font.txt")
gtest_discover_tests(font_test)
