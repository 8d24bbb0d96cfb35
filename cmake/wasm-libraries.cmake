# zlib, libpng and lz4 of the browser build, compiled from Debian's sources
# of the host's libraries (tools/wasm-sources.sh fetches them into
# WASM_SOURCES), so that the browser's gzip and PNG files and its packed DOS
# programs are byte for byte the command line's.
set(WASM_SOURCES ${CMAKE_SOURCE_DIR}/build/wasm-sources CACHE PATH "Debian's sources of zlib, libpng and lz4")
set(zlib_dir ${WASM_SOURCES}/zlib)
set(libpng_dir ${WASM_SOURCES}/libpng)
set(lz4_dir ${WASM_SOURCES}/lz4/lib)
if(NOT EXISTS ${zlib_dir}/zlib.h OR NOT EXISTS ${libpng_dir}/png.h OR NOT EXISTS ${lz4_dir}/lz4hc.h)
    message(FATAL_ERROR "No sources of zlib, libpng and lz4 in ${WASM_SOURCES}; tools/wasm-sources.sh fetches them")
endif()

add_library(zlib STATIC
    ${zlib_dir}/adler32.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c ${zlib_dir}/inffast.c
    ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c ${zlib_dir}/trees.c ${zlib_dir}/zutil.c)
target_include_directories(zlib PUBLIC ${zlib_dir})
add_library(ZLIB::ZLIB ALIAS zlib)

# libpng's configuration as its own build makes it by default, shipped
# ready in scripts/.
configure_file(${libpng_dir}/scripts/pnglibconf.h.prebuilt ${CMAKE_BINARY_DIR}/libpng/pnglibconf.h COPYONLY)
add_library(png STATIC
    ${libpng_dir}/png.c ${libpng_dir}/pngerror.c ${libpng_dir}/pngget.c ${libpng_dir}/pngmem.c
    ${libpng_dir}/pngread.c ${libpng_dir}/pngrio.c ${libpng_dir}/pngrtran.c ${libpng_dir}/pngrutil.c
    ${libpng_dir}/pngset.c ${libpng_dir}/pngtrans.c ${libpng_dir}/pngwio.c ${libpng_dir}/pngwrite.c
    ${libpng_dir}/pngwtran.c ${libpng_dir}/pngwutil.c)
target_include_directories(png PUBLIC ${libpng_dir} ${CMAKE_BINARY_DIR}/libpng)
target_link_libraries(png PUBLIC zlib)
add_library(PNG::PNG ALIAS png)

# The block compression of lz4, which the packer of DOS programs calls.
add_library(lz4 STATIC ${lz4_dir}/lz4.c ${lz4_dir}/lz4hc.c)
target_include_directories(lz4 PUBLIC ${lz4_dir})

# Their licences and emscripten's (its runtime and libc are in the module), which the page serves beside the converter.
configure_file(${zlib_dir}/LICENSE ${CMAKE_BINARY_DIR}/licences/zlib-LICENSE.txt COPYONLY)
configure_file(${libpng_dir}/LICENSE ${CMAKE_BINARY_DIR}/licences/libpng-LICENSE.txt COPYONLY)
configure_file(${lz4_dir}/LICENSE ${CMAKE_BINARY_DIR}/licences/lz4-LICENSE.txt COPYONLY)
configure_file(/usr/share/doc/emscripten/copyright ${CMAKE_BINARY_DIR}/licences/emscripten-copyright.txt COPYONLY)
