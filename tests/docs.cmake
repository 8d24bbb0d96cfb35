# The README and the pages of docs/: every relative link reaches its file
# and section.
add_executable(doc_links_test ${CMAKE_CURRENT_LIST_DIR}/doc_links_test.cpp)
target_compile_definitions(doc_links_test PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(doc_links_test PRIVATE GTest::gtest_main)
gtest_discover_tests(doc_links_test)
