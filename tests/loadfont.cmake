# The font file load shared by LOADFONT and glyphedit, and LOADFONT itself,
# resident copy and all, on the simulated PC.
add_executable(loadfont_tests ${CMAKE_CURRENT_LIST_DIR}/loadfont_test.cpp)
target_link_libraries(loadfont_tests PRIVATE loadfont sim test_support GTest::gtest_main)
gtest_discover_tests(loadfont_tests)
