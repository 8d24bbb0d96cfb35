/* A .COM program: one segment, loaded by DOS right after the 256-byte PSP,
   so every address starts at 100h and the file is the bare image. ld drops
   unused sections only when it writes ELF, so the link writes ELF and
   objcopy -O binary cuts the image out of it. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.com_start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* Nothing runs constructors here, so a program must not need any. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    /* Data that a tool fills in after the build: the file's last bytes. */
    .image_tail : {
        __image_tail = .;
        KEEP(*(.image_tail))
    }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }
}

ASSERT(SIZEOF(.init_array) == 0, "a static constructor needs running; the start-up runs none")
/* The stack grows down from the top of the block that DOS gives the program,
   at most the 64 KB segment; keep 4 KB for it. __memory_end is what the
   program needs from the start of the prefix, which the start of a packed
   program checks DOS has given. */
__memory_end = __bss_end + 0x1000;
ASSERT(__memory_end <= 0x10000, "program and data leave less than 4 KB of stack in the segment")
