# Browser tests: the built page (make web) in headless Chromium (its files,
# its clock), the page's FAT12 code against mtools, and its file server. They
# need the page (the fixture web_page of built.cmake, make web); CTest label
# browser.

add_executable(simulated_pc_check browser/simulated_pc_check.cpp)
target_link_libraries(simulated_pc_check PRIVATE e2e_support glyphedit logoglow)
# A DOSBox screenshot of the show drawn while the show wrote its colours,
# with the adapter state that the show started from: it is frame 35 on its
# way to frame 36, which no frame of the simulated show equals.
add_test(NAME SimulatedPcCheck.ShowCaughtWhileItWritesItsColours
    COMMAND simulated_pc_check logoglow ${CMAKE_CURRENT_SOURCE_DIR}/golden/logoglow_start.bin
            ${CMAKE_CURRENT_SOURCE_DIR}/golden/logoglow_between_frames.png)
set_tests_properties(SimulatedPcCheck.ShowCaughtWhileItWritesItsColours PROPERTIES
    PASS_REGULAR_EXPRESSION "logoglow_between_frames.png: frame 35\n")

# Chromium takes a chosen file's name through the locale: with none set (a
# bare Debian's POSIX one) a name such as ü.txt does not reach the page, so
# the tests name the UTF-8 locale that every Debian has. COST: the suites
# run for a minute or two each, so CTest starts them before the many short
# tests (from a fresh clone it has no times of a run before to go by), and
# the last minutes are not one suite alone on one processor.
foreach(name fat12 page clock keys screen files uploads load fonts link)
    add_test(NAME Browser.${name}
        COMMAND node --test --test-concurrency=1 ${CMAKE_CURRENT_SOURCE_DIR}/browser/${name}.test.mjs)
    set_tests_properties(Browser.${name} PROPERTIES
        ENVIRONMENT "LANG=C.UTF-8;WEB_DIR=${WEB_DIR};TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;NPM_DIR=${NPM_DIR};DOS_PROGRAMS=${DOS_OUTPUT_DIR};SIMULATED_PC=$<TARGET_FILE:simulated_pc_check>;FONTCONV=$<TARGET_FILE:fontconv>"
        FIXTURES_REQUIRED web_page
        LABELS browser
        COST 100
        TIMEOUT 300)
endforeach()

add_test(NAME Browser.serve COMMAND node --test --test-concurrency=1 ${CMAKE_CURRENT_SOURCE_DIR}/browser/serve.test.mjs)
set_tests_properties(Browser.serve PROPERTIES LABELS browser TIMEOUT 60)
