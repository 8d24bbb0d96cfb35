# The crunched screen decoder and the built-in images, on the simulated PC.
add_executable(screens_test ${CMAKE_CURRENT_LIST_DIR}/screens_test.cpp)
target_link_libraries(screens_test PRIVATE screens images sim GTest::gtest_main)
gtest_discover_tests(screens_test)

# The decoder over random streams with AddressSanitizer and
# UndefinedBehaviorSanitizer: it reads nothing past its length and writes
# nothing past its page.
add_executable(screens_sanitized_test
    ${CMAKE_CURRENT_LIST_DIR}/screens_sanitized_test.cpp
    ${CMAKE_SOURCE_DIR}/screens/expand_screen.cpp)
target_compile_options(screens_sanitized_test PRIVATE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(screens_sanitized_test PRIVATE -fsanitize=address,undefined)
target_link_libraries(screens_sanitized_test PRIVATE sim platform GTest::gtest_main)
gtest_discover_tests(screens_sanitized_test)
