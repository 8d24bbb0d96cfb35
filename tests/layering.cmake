# The layering: the folders' includes as the README lists them, from the
# bottom floor up, and the program libraries blind to the simulated PC; both
# read from the sources' includes, which name every header from the top of
# the tree.
add_executable(include_graph_test ${CMAKE_CURRENT_LIST_DIR}/include_graph_test.cpp)
target_compile_definitions(include_graph_test PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(include_graph_test PRIVATE GTest::gtest_main)
gtest_discover_tests(include_graph_test)
