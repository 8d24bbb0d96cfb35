# The start of a packed .COM program. The file is this code and, right behind
# it, the program image compressed as one LZ4 block; tools/pack writes the
# three words at the end of this code. DOS loads the file at CS:0100h, where
# the program itself must run, so the start copies the whole file higher up,
# where the unpacked image cannot reach it, unpacks the image from that copy
# to 0100h, gives the calls in it their displacements back and jumps there,
# as if DOS had loaded the unpacked file.
#
# Only 8086 instructions, so that an older processor gets as far as the
# processor test and its message instead of hanging on the program's first
# 32-bit instruction.
    .code16
    .arch i8086

# The flag bits that the processor test tries to set: IOPL and NT. A test
# build sets none, so that a 386 looks like an 80286 and the refusal can be
# seen in an emulator that is always a 386 or later.
    .ifndef PROBE_FLAGS
    .set PROBE_FLAGS, 0x7000
    .endif

    .set PspMemoryEnd, 2       # in the program segment prefix: the segment past our memory
    .set ProgramStart, 0x100
    .set DosPrint, 0x09        # AH; DS:DX = text ending in '$'
    .set DosExitWithOne, 0x4C01
    .set NearCall, 0xE8
    .set CallOperand, 4        # g++'s 16-bit code calls with a 32-bit displacement

    .text
    .globl _start
_start:
    # The well-known flags test. An 8086, 8088 or 80186 keeps bits 12 to 15
    # of the flags set whatever is popped into them; an 80286 in real mode
    # keeps IOPL and NT clear; a 386 or later keeps what it is given. The
    # flags come back as they were before anything else runs.
    pushf
    mov $PROBE_FLAGS, %ax
    push %ax
    popf
    pushf
    pop %ax
    popf
    test $0x80, %ah
    jnz TooOld
    test $(PROBE_FLAGS >> 8), %ah
    jz TooOld

    # DOS gives a .COM program the largest free block and puts the stack at
    # its top. The program's data, its stack and, while unpacking, the copy
    # of this file and our own stack must all fit into it.
    mov PspMemoryEnd, %ax
    mov %cs, %bx
    sub %bx, %ax
    cmp NeedParagraphs, %ax
    jb NoMemory

    # Copy the file up by Shift bytes, from the last byte down, as the copy
    # overlaps the file when the image is not much larger than the file.
    mov Shift, %bx
    mov PackedSize, %cx
    mov $ProgramStart - 1, %si
    add %cx, %si
    lea (%bx,%si), %di
    lea 1(%di), %bp
    std
    rep movsb
    cld
    lea Packed(%bx), %si
    mov $ProgramStart, %di
    lea Unpack(%bx), %ax
    jmp *%ax

TooOld:
    mov $TooOldText, %dx
    jmp Refuse
NoMemory:
    mov $NoMemoryText, %dx
Refuse:
    mov $DosPrint, %ah
    int $0x21
    mov $DosExitWithOne, %ax
    int $0x21

# Runs in the copy, so only relative jumps and calls: DS:SI the LZ4 block,
# BP its end, ES:DI where the image goes. Each sequence is a token (high
# nibble the literal count, low nibble the match length less 4), the count's
# extra bytes, the literals, and, except in the last sequence, the distance
# back to the match (2 bytes, low first) and the length's extra bytes. A
# match may overlap what it produces, which a byte-by-byte forward copy
# repeats as the format wants.
Unpack:
    lodsb
    mov %al, %dl
    mov $4, %cl
    shr %cl, %al
    call Count
    rep movsb
    cmp %bp, %si
    jae Unpacked
    lodsw
    xchg %ax, %bx
    mov %dl, %al
    and $0x0F, %al
    call Count
    add $4, %cx
    push %si
    mov %di, %si
    sub %bx, %si
    rep movsb
    pop %si
    jmp Unpack

# AL = a nibble of the token; CX = the count that it and its extra bytes
# give: a 15 goes on with the next byte, added, as long as that is 255.
Count:
    cbw
    mov %ax, %cx
    cmp $15, %al
    jne 2f
1:  lodsb
    add %ax, %cx
    cmp $255, %al
    je 1b
2:  ret

# The packer turned the displacement of every call (an E8 byte with four
# bytes behind it, wherever it stands) into its target's address, so that
# calls to one routine repeat; DI is the image's end. The same walk from the
# front gives each displacement back: the low word less the address of the
# next instruction.
Unpacked:
    lea -CallOperand(%di), %cx
    mov $ProgramStart, %si
1:  cmp %cx, %si
    jae 2f
    lodsb
    cmp $NearCall, %al
    jne 1b
    lea CallOperand(%si), %ax
    sub %ax, (%si)
    add $CallOperand, %si
    jmp 1b
2:  mov $ProgramStart, %ax
    jmp *%ax

TooOldText:
    .ascii "This program needs a 386 or later processor.\r\n$"
NoMemoryText:
    .ascii "Not enough memory for this program.\r\n$"

# Written by the packer: how far up the file is copied (at least the image
# size, so unpacking never reaches the copy, and at least this code's size,
# so the copy never overwrites the code that makes it), the paragraphs of
# memory needed from the start of the prefix, and the file's size.
Shift:
    .word 0
NeedParagraphs:
    .word 0
PackedSize:
    .word 0
Packed:
