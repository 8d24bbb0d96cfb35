# LOADFNTV.COM and LOADFNTL.COM: LOADFONT built as a later version would be,
# with the same layout of the font hook (LOADFNTV, the next version) and with
# another layout (LOADFNTL), for the tests of a copy that another build left.
math(EXPR later_version "${FONT_HOOK_VERSION} + 1")
foreach(variant "LOADFNTV;${FONT_HOOK_LAYOUT};${later_version}" "LOADFNTL;99;${FONT_HOOK_VERSION}")
    list(GET variant 0 name)
    list(GET variant 1 layout)
    list(GET variant 2 version)
    add_dos_program(${name} ENTRY LoadFontMain
        SOURCES ${LOADFONT_SOURCES}
        LIBRARIES fontfile console vga version)
    target_compile_definitions(${name}_elf PRIVATE FONT_HOOK_LAYOUT=${layout} FONT_HOOK_VERSION=${version})
endforeach()
