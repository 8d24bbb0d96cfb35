add_executable(logoglow_test
    ${CMAKE_CURRENT_LIST_DIR}/logoglow_step_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/logoglow_test.cpp)
target_link_libraries(logoglow_test PRIVATE logoglow sim GTest::gtest_main)
gtest_discover_tests(logoglow_test)
