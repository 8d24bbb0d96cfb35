# Screenshots of snapshots.
add_executable(screenshot_test ${CMAKE_CURRENT_LIST_DIR}/screenshot_test.cpp)
target_link_libraries(screenshot_test PRIVATE screenshot GTest::gtest_main)
gtest_discover_tests(screenshot_test)
