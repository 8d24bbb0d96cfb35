# cmake -DNM=nm -DELF=NAME.elf -DPACKER=pack_com -DSTART=PACKSTRT.BIN
#       -DIMAGE=NAME.COM -DPACKED=out/NAME.COM -P pack.cmake
# Packs the image of a linked program; the memory it needs is the linker
# script's __memory_end in the program's ELF file.
execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] __memory_end\n")
    message(FATAL_ERROR "${ELF} has no symbol __memory_end")
endif()
execute_process(COMMAND ${PACKER} ${START} ${IMAGE} 0x${CMAKE_MATCH_1} ${PACKED} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PACKED} was not written")
endif()
