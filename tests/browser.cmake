# Browser tests: the built page (make web) in headless Chromium (its files,
# its clock), the page's FAT12 code against mtools, and its file server. The fixture web_page
# builds the page from the DOS programs and the converter's browser build
# (the fixture wasm, which is then built once); CTest label browser.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/build/web)
set(NPM_DIR ${CMAKE_SOURCE_DIR}/build/npm)

add_executable(simulated_pc_check browser/simulated_pc_check.cpp)
target_link_libraries(simulated_pc_check PRIVATE e2e_support glyphedit logoglow)

add_test(NAME web_page_build COMMAND make -C ${CMAKE_SOURCE_DIR} --no-print-directory web-page)
set_tests_properties(web_page_build PROPERTIES
    FIXTURES_SETUP web_page
    FIXTURES_REQUIRED "dos_programs;wasm"
    LABELS browser
    TIMEOUT 300)

# Chromium takes a chosen file's name through the locale: with none set (a
# bare Debian's POSIX one) a name such as ü.txt does not reach the page, so
# the tests name the UTF-8 locale that every Debian has.
foreach(name fat12 page clock keys screen files uploads load fonts link)
    add_test(NAME Browser.${name}
        COMMAND node --test --test-concurrency=1 ${CMAKE_CURRENT_SOURCE_DIR}/browser/${name}.test.mjs)
    set_tests_properties(Browser.${name} PROPERTIES
        ENVIRONMENT "LANG=C.UTF-8;WEB_DIR=${WEB_DIR};TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;NPM_DIR=${NPM_DIR};DOS_PROGRAMS=${DOS_OUTPUT_DIR};SIMULATED_PC=$<TARGET_FILE:simulated_pc_check>;FONTCONV=$<TARGET_FILE:fontconv>"
        FIXTURES_REQUIRED web_page
        LABELS browser
        TIMEOUT 300)
endforeach()

add_test(NAME Browser.serve COMMAND node --test --test-concurrency=1 ${CMAKE_CURRENT_SOURCE_DIR}/browser/serve.test.mjs)
set_tests_properties(Browser.serve PROPERTIES LABELS browser TIMEOUT 60)
