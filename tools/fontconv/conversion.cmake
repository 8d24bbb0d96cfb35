# The converter's conversion steps, under both its front ends: the command
# line of the host build and the browser's of the browser build. The
# self-loading font's stub comes from the host build (dos_program.cmake),
# which the browser build compiles from its folder.
include(${CMAKE_CURRENT_LIST_DIR}/../pack/pack.cmake)
if(WASM_BUILD)
    set(DOS_PROGRAM_STUB ${HOST_BUILD_DIR}/tools/dos_program_stub.cpp)
    if(NOT EXISTS ${DOS_PROGRAM_STUB})
        message(FATAL_ERROR "${DOS_PROGRAM_STUB} is missing: build the host first (make wasm does)")
    endif()
else()
    include(${CMAKE_CURRENT_LIST_DIR}/dos_program.cmake)
endif()
add_library(conversion STATIC ${CMAKE_CURRENT_LIST_DIR}/conversion.cpp ${CMAKE_CURRENT_LIST_DIR}/dos_program.cpp
    ${DOS_PROGRAM_STUB})
target_link_libraries(conversion PUBLIC font_formats PRIVATE pack)
