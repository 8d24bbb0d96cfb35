# WAITBNCH.COM: benchmark of the console's 50 ms wait against the BIOS timer
# ticks; run by tests/dos/wait_benchmark.sh, not by CTest.
add_dos_program(WAITBNCH
    ENTRY WaitBenchMain
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/waitbench.cpp
    LIBRARIES console)
