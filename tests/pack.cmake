# The packer of the .COM programs, as the build runs it.
add_executable(pack_test ${CMAKE_CURRENT_LIST_DIR}/pack_test.cpp)
target_link_libraries(pack_test PRIVATE test_support GTest::gtest_main)
target_compile_definitions(pack_test PRIVATE PACK_COM="$<TARGET_FILE:pack_com>")
add_dependencies(pack_test pack_com)
gtest_discover_tests(pack_test)
