# What the tests take from the builds that make runs before them (make test
# builds everything first, then runs CTest): the DOS programs (make dos), the
# release made of them in build/release (make release-files), the
# converter's browser build (make wasm) and the page with its npm packages
# (make web). Each is a fixture whose check, Built.*, passes when its files
# are there and otherwise fails with one line that names the make target;
# the tests that need one require its fixture. The labels say what a test
# needs beyond the host build: dos (the DOS programs or their release;
# dosbox and qemu run them on those PCs), wasm (the converter), browser
# (the page) and clone (a build of a fresh clone).
set(DOS_OBJ_DIR ${CMAKE_SOURCE_DIR}/build/dos-obj CACHE PATH "Build folder of the DOS programs")
set(RELEASE_DIR ${CMAKE_SOURCE_DIR}/build/release)
set(WASM_DIR ${CMAKE_SOURCE_DIR}/build/wasm)
set(WEB_DIR ${CMAKE_SOURCE_DIR}/build/web)
set(NPM_DIR ${CMAKE_SOURCE_DIR}/build/npm)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/release-name.sh
    OUTPUT_VARIABLE RELEASE_NAME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# built_check(NAME FIXTURE TARGET LABEL REQUIRES FILE...): the check
# Built.NAME of FIXTURE, whose FILEs make TARGET makes; REQUIRES names the
# fixtures of what they are made of ("" for none).
function(built_check name fixture target label requires)
    add_test(NAME Built.${name} COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support/built.sh ${target} ${ARGN})
    set_tests_properties(Built.${name} PROPERTIES FIXTURES_SETUP ${fixture} FIXTURES_REQUIRED "${requires}"
        LABELS ${label} TIMEOUT 10)
endfunction()

built_check(DosPrograms dos_programs dos dos ""
    ${DOS_OUTPUT_DIR}/GLYPHEDT.COM ${DOS_OUTPUT_DIR}/LOGOGLOW.COM ${DOS_OUTPUT_DIR}/LOADFONT.COM)
built_check(Release release release-files dos dos_programs
    ${RELEASE_DIR}/${RELEASE_NAME}.ZIP ${RELEASE_DIR}/${RELEASE_NAME}.IMG)
built_check(BrowserConverter wasm wasm wasm ""
    ${WASM_DIR}/converter.mjs ${WASM_DIR}/converter.wasm)
built_check(Page web_page web browser "dos_programs;wasm"
    ${WEB_DIR}/index.html ${WEB_DIR}/floppy.img.gz ${NPM_DIR}/node_modules/.package-lock.json)
