# The tree as a new user gets it: a fresh clone builds without anything
# beside it, and its release and page floppy are byte for byte those of this
# build (tests/fresh_clone_test.sh). Label clone; it builds again what the
# release and make install need (the host's tools, the DOS programs, the
# optimised fontconv), not the tests, and make test-host leaves it out. The
# longest test: COST has CTest start it first.
add_test(NAME FreshClone.BuildsAloneAndMakesTheSameRelease
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fresh_clone_test.sh ${CMAKE_SOURCE_DIR} ${RELEASE_DIR} ${WEB_DIR} ${NPM_DIR} ${WASM_DIR})
set_tests_properties(FreshClone.BuildsAloneAndMakesTheSameRelease PROPERTIES
    FIXTURES_REQUIRED "release;web_page"
    LABELS clone
    COST 1000
    TIMEOUT 1200)
