# cmake -DNM=nm -DELF=FONTPROG.elf -DIMAGE=FONTPROG.COM -DSTART=PACKSTRT.BIN
#       -DOUTPUT=dos_program_stub.cpp -P dos_program_stub.cmake
# The self-loading font's stub as C++ (dos_program_stub.h): the image
# without its glyphs, which must be its last 3568 bytes (__image_tail of the
# linker script), the start code of packed programs, and the offset past the
# program's data and stack (__memory_end).
set(glyph_bytes 3568)
set(program_start 256)
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
foreach(symbol __image_tail __memory_end)
    if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] ${symbol}\n")
        message(FATAL_ERROR "${ELF} has no symbol ${symbol}")
    endif()
    math(EXPR ${symbol} "0x${CMAKE_MATCH_1}")
endforeach()
file(SIZE ${IMAGE} image_size)
math(EXPR code_size "${image_size} - ${glyph_bytes}")
math(EXPR tail_offset "${__image_tail} - ${program_start}")
if(NOT tail_offset EQUAL code_size)
    message(FATAL_ERROR "${IMAGE}: the glyphs are at ${tail_offset}, not in the image's last ${glyph_bytes} bytes")
endif()

# "0x4d,0x5a,..." of a file's first count bytes.
function(bytes_of file count out)
    file(READ ${file} hex LIMIT ${count} HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()
bytes_of(${IMAGE} ${code_size} image)
file(SIZE ${START} start_size)
bytes_of(${START} ${start_size} start)
file(WRITE ${OUTPUT}.part "// Made by dos_program_stub.cmake from the DOS build's FONTPROG.
#include \"tools/fontconv/dos_program_stub.h\"

namespace {
const uint8_t Start[] = {${start}};
const uint8_t Image[] = {${image}};
}  // namespace

DosProgramStub TheDosProgramStub()
{
    return {Start, Image, ${__memory_end}};
}
")
file(RENAME ${OUTPUT}.part ${OUTPUT})
