# The text console and the DOS file services.
add_executable(console_test ${CMAKE_CURRENT_LIST_DIR}/console_test.cpp ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp)
target_link_libraries(console_test PRIVATE console sim GTest::gtest_main)
gtest_discover_tests(console_test)
