# The stock g++ in 16-bit mode: real-mode code for a 386 or later, with no
# runtime library of any kind. platform/dos links the .COM files.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Arguments in registers and a 4-byte stack alignment save every function
# some of the 32-bit prefixed stack traffic; all code here, the block
# operations included, is compiled alike, so the convention is uniform.
set(DOS_COMMON_FLAGS "-m16 -march=i386 -Os -mregparm=3 -mpreferred-stack-boundary=2 -ffreestanding -fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector -ffunction-sections -fdata-sections -Wall -Wextra")
set(CMAKE_C_FLAGS_INIT "${DOS_COMMON_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${DOS_COMMON_FLAGS} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
