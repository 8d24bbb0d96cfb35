# fontconv: its formats read and written in memory, the tool run as a user
# runs it, and its readers over mutated files with sanitizers.
add_executable(fontconv_tests
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_bdf_charset_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_code_page_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_code_pages_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_formats_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_tool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_truetype_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fontconv_unifont_test.cpp)
target_link_libraries(fontconv_tests PRIVATE font_formats test_support GTest::gtest_main ${LZ4_LIBRARY})
target_compile_definitions(fontconv_tests PRIVATE
    FONTCONV_PATH="$<TARGET_FILE:fontconv>"
    FONT_PROGRAM_IMAGE="${FONT_PROGRAM_IMAGE}"
    PACKED_START="${FONT_PROGRAM_START}"
    VERSION_FILE="${CMAKE_SOURCE_DIR}/VERSION"
    FONTCONV_MAN_PAGE="${CMAKE_SOURCE_DIR}/tools/fontconv/fontconv.1"
    MAKE_CHARSET_TABLES="$<TARGET_FILE:make_charset_tables>"
    CHARSET_TABLES="${CMAKE_SOURCE_DIR}/fontformats/charset_tables.cpp"
    GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden"
    TRUETYPE_CHECK="${CMAKE_CURRENT_LIST_DIR}/support/truetype_check.py"
    FONTFORGE_CHECK="${CMAKE_CURRENT_LIST_DIR}/support/fontforge_check.py"
    TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
add_dependencies(fontconv_tests fontconv make_charset_tables)
gtest_discover_tests(fontconv_tests)

# The readers over mutated files with AddressSanitizer and
# UndefinedBehaviorSanitizer: each file lies in a heap block of exactly its
# length, so a read past its end stops the test. -Og: the checks of -O1,
# which the readers run at about the same speed, in two thirds of its
# compile time.
set(sanitized_sources "")
foreach(library font_formats psf_font code_pages pascal_format)
    get_target_property(sources ${library} SOURCES)
    get_target_property(folder ${library} SOURCE_DIR)
    foreach(source ${sources})
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
        list(APPEND sanitized_sources ${source})
    endforeach()
endforeach()
add_executable(fontconv_sanitized_test ${CMAKE_CURRENT_LIST_DIR}/fontconv_sanitized_test.cpp ${sanitized_sources})
target_compile_options(fontconv_sanitized_test PRIVATE
    -Og -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fontconv_sanitized_test PRIVATE -fsanitize=address,undefined)
target_link_libraries(fontconv_sanitized_test PRIVATE PNG::PNG ZLIB::ZLIB GTest::gtest_main)
gtest_discover_tests(fontconv_sanitized_test)

# The browser build of the converter (make wasm, the fixture wasm of
# built.cmake) held to fontconv under Node; CTest label wasm.
add_executable(fontconv_browser_tests ${CMAKE_CURRENT_LIST_DIR}/fontconv_browser_test.cpp)
target_link_libraries(fontconv_browser_tests PRIVATE font_formats test_support GTest::gtest_main)
target_compile_definitions(fontconv_browser_tests PRIVATE
    FONTCONV_PATH="$<TARGET_FILE:fontconv>"
    SAMPLE_FONT="${SAMPLE_FONT}"
    WASM_DIR="${WASM_DIR}"
    BROWSER_FONTCONV="${CMAKE_CURRENT_LIST_DIR}/support/browser_fontconv.mjs")
add_dependencies(fontconv_browser_tests fontconv sample_font)
gtest_discover_tests(fontconv_browser_tests PROPERTIES FIXTURES_REQUIRED wasm LABELS wasm)
add_test(NAME BrowserBuild.AFailedLoadIsTriedAgain COMMAND node --test ${CMAKE_CURRENT_LIST_DIR}/converter_load.test.mjs)
set_tests_properties(BrowserBuild.AFailedLoadIsTriedAgain PROPERTIES
    ENVIRONMENT "WASM_DIR=${WASM_DIR}" FIXTURES_REQUIRED wasm LABELS wasm TIMEOUT 60)
