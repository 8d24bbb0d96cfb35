# The stock g++ in 16-bit mode: real-mode code for a 386 or later, with no
# runtime library of any kind. platform/dos links the .COM files.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Every 32-bit operation and address costs a prefix byte in 16-bit code, so
# the flags trade for size: -Oz picks the shorter code wherever -Os would
# still take the faster; arguments in registers and a 4-byte stack
# alignment save some of the prefixed stack traffic; no frame pointer saves
# its push, pop and set-up in every function; arrays aligned only as their
# type needs leave no padding between them; no jump tables, whose entries
# would be 4 bytes each; no jump threading, which copies code so that a
# branch is decided once. The partial-register tuning keeps 8- and 16-bit
# arithmetic at its own width instead of widening it to 32 bits (and so to a
# prefix); without dead-store trimming a cleared register block is one
# whole-block fill, not a fill of the part that later stores leave. Three
# transformations for speed stay off, as together they made every program
# larger (GLYPHEDT.COM by some 70 bytes packed): partial inlining copies a
# function's early test into each caller in front of a call to the rest;
# loop-invariant motion and code hoisting lift values out of loops and
# branches into registers held across them, which the few registers of this
# code often have to spill to prefixed stack slots. All code
# here, the block operations included, is compiled alike, so the convention
# is uniform.
set(DOS_COMMON_FLAGS "-m16 -march=i386 -Oz -mregparm=3 -mpreferred-stack-boundary=2 -fomit-frame-pointer -malign-data=abi -fno-jump-tables -fno-thread-jumps -fno-partial-inlining -fno-move-loop-invariants -fno-code-hoisting -mtune-ctrl=partial_reg_stall -fno-tree-dse -ffreestanding -fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector -ffunction-sections -fdata-sections -Wall -Wextra")
# Link-time optimisation sees the whole program: the one-instruction port and
# memory wrappers of platform/dos inline into their callers, and what only
# one caller uses folds into it. The archives then hold compiler IR, which
# only the gcc- wrappers of ar and ranlib index.
set(DOS_LTO_FLAGS "-flto")
set(CMAKE_AR gcc-ar)
set(CMAKE_RANLIB gcc-ranlib)
set(CMAKE_C_FLAGS_INIT "${DOS_COMMON_FLAGS} ${DOS_LTO_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${DOS_COMMON_FLAGS} ${DOS_LTO_FLAGS} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${DOS_LTO_FLAGS}")
