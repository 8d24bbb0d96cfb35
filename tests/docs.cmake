# The README and the pages of docs/: every relative link reaches its file
# and section.
add_executable(doc_links_test ${CMAKE_CURRENT_LIST_DIR}/doc_links_test.cpp)
target_compile_definitions(doc_links_test PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(doc_links_test PRIVATE GTest::gtest_main)
gtest_discover_tests(doc_links_test)

# The figures of the docs that the build can change (sizes of the programs and
# of the page's files), held to the built products: the DOS programs' test
# needs the DOS build (label dos), the page's the page (label browser).
add_executable(doc_figures_test ${CMAKE_CURRENT_LIST_DIR}/doc_figures_test.cpp)
target_compile_definitions(doc_figures_test PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    DOS_PROGRAMS="${DOS_OUTPUT_DIR}" DOS_OBJ_DIR="${DOS_OBJ_DIR}"
    FONT_PROGRAM_IMAGE="${FONT_PROGRAM_IMAGE}" FONT_PROGRAM_START="${FONT_PROGRAM_START}"
    WASM_DIR="${WASM_DIR}" WEB_DIR="${WEB_DIR}"
    FONTCONV="$<TARGET_FILE:fontconv>")
target_link_libraries(doc_figures_test PRIVATE loadfont images sim test_support GTest::gtest_main)
add_test(NAME DocFigures.DosBuildSizesAreTheBuilds
    COMMAND doc_figures_test --gtest_filter=DocFigures.DosBuildSizesAreTheBuilds)
set_tests_properties(DocFigures.DosBuildSizesAreTheBuilds PROPERTIES
    FIXTURES_REQUIRED dos_programs LABELS dos TIMEOUT 60)
add_test(NAME DocFigures.BrowserFileSizesAreTheBuilds
    COMMAND doc_figures_test --gtest_filter=DocFigures.BrowserFileSizesAreTheBuilds)
set_tests_properties(DocFigures.BrowserFileSizesAreTheBuilds PROPERTIES
    FIXTURES_REQUIRED web_page LABELS browser TIMEOUT 60)
