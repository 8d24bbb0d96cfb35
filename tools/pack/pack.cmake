# The packer of the .COM programs over liblz4 at its highest level: a library
# that pack_com (the DOS build's), the tests and fontconv's self-loading
# fonts call. The host links Debian's liblz4; the browser build compiles
# Debian's source of it (cmake/wasm-libraries.cmake), so that a font program
# packs byte for byte alike in both.
add_library(pack STATIC ${CMAKE_CURRENT_LIST_DIR}/pack.cpp)
if(WASM_BUILD)
    target_link_libraries(pack PUBLIC lz4)
else()
    find_path(LZ4_INCLUDE_DIR lz4hc.h REQUIRED)
    find_library(LZ4_LIBRARY lz4 REQUIRED)
    target_include_directories(pack PUBLIC ${LZ4_INCLUDE_DIR})
    target_link_libraries(pack PUBLIC ${LZ4_LIBRARY})
endif()
