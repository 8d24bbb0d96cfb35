# End-to-end tests: the real .COM programs in DOSBox under Xvfb, driven by key
# presses, checked through screenshots, state dumps and the files they write.
# They need `make dos` first (make test does it); CTest label dosbox.
find_package(PNG REQUIRED)

add_executable(e2e_test
    e2e/process.cpp
    e2e/screenshot.cpp
    e2e/dosbox.cpp
    e2e/harness_test.cpp)
target_link_libraries(e2e_test PRIVATE GTest::gtest_main PNG::PNG snapshot)
target_compile_definitions(e2e_test PRIVATE
    DOS_PROGRAM_DIR="${DOS_OUTPUT_DIR}")
gtest_discover_tests(e2e_test
    PROPERTIES LABELS dosbox TIMEOUT 150 FIXTURES_REQUIRED dos_programs)
