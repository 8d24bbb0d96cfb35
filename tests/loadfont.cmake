# The font file load shared by LOADFONT and glyphedit, and LOADFONT itself,
# resident copy and all, on the simulated PC.
add_executable(loadfont_tests ${CMAKE_CURRENT_LIST_DIR}/loadfont_test.cpp)
# The font hook's model, for the tests that run the resident copy.
add_library(font_hook_model STATIC ${CMAKE_CURRENT_LIST_DIR}/support/font_hook_model.cpp)
target_link_libraries(font_hook_model PUBLIC loadfont sim)
target_link_libraries(loadfont_tests PRIVATE loadfont font_hook_model sim test_support GTest::gtest_main)
gtest_discover_tests(loadfont_tests)
target_compile_definitions(loadfont_tests PRIVATE VERSION_FILE="${CMAKE_SOURCE_DIR}/VERSION")
