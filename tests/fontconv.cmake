# fontconv: its formats read and written in memory, the tool run as a user
# runs it, and its readers over mutated files with sanitizers.
add_executable(fontconv_tests
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_formats_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_tool_test.cpp)
target_link_libraries(fontconv_tests PRIVATE font_formats test_support sim GTest::gtest_main)
target_compile_definitions(fontconv_tests PRIVATE
    FONTCONV_PATH="$<TARGET_FILE:fontconv>"
    GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
add_dependencies(fontconv_tests fontconv)
gtest_discover_tests(fontconv_tests)

# The readers over mutated files with AddressSanitizer and
# UndefinedBehaviorSanitizer: each file lies in a heap block of exactly its
# length, so a read past its end stops the test.
get_target_property(font_format_sources font_formats SOURCES)
get_target_property(code_page_437_sources code_page_437 SOURCES)
get_target_property(pascal_format_sources pascal_format SOURCES)
get_target_property(code_page_437_dir code_page_437 SOURCE_DIR)
get_target_property(pascal_format_dir pascal_format SOURCE_DIR)
list(TRANSFORM code_page_437_sources PREPEND ${code_page_437_dir}/)
list(TRANSFORM pascal_format_sources PREPEND ${pascal_format_dir}/)
add_executable(fontconv_sanitized_test
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_sanitized_test.cpp
    ${font_format_sources} ${code_page_437_sources} ${pascal_format_sources})
target_include_directories(fontconv_sanitized_test PRIVATE
    ${CMAKE_SOURCE_DIR}/tools/fontconv ${CMAKE_SOURCE_DIR}/tools/crunch
    ${CMAKE_SOURCE_DIR}/glyphedit ${CMAKE_SOURCE_DIR}/console)
target_compile_options(fontconv_sanitized_test PRIVATE
    -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fontconv_sanitized_test PRIVATE -fsanitize=address,undefined)
target_link_libraries(fontconv_sanitized_test PRIVATE PNG::PNG ZLIB::ZLIB GTest::gtest_main)
gtest_discover_tests(fontconv_sanitized_test)
