# The encoder of crunched screens and the reader of image sources.
add_executable(crunch_test ${CMAKE_CURRENT_LIST_DIR}/crunch_test.cpp)
target_link_libraries(crunch_test PRIVATE crunch screens sim platform GTest::gtest_main)
target_compile_definitions(crunch_test PRIVATE IMAGE_SOURCE_DIR="${CMAKE_SOURCE_DIR}/screens/images")
gtest_discover_tests(crunch_test)
