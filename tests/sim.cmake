# The simulated PC's own tests.
add_executable(sim_test sim_test.cpp sim_vga_test.cpp sim_bios_test.cpp sim_dos_test.cpp)
target_link_libraries(sim_test PRIVATE platform GTest::gtest_main)
gtest_discover_tests(sim_test)
