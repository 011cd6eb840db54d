# Real-mode DOS build: Debian's g++ in 16-bit mode (-m16), freestanding, linked by GNU ld into a
# flat .COM image by host/dos/com.ld. The code needs a 386: -m16 emits 32-bit instructions with
# size prefixes. Nothing from a C or C++ runtime is linked; host/dos supplies what the compiler
# calls (mem*).
# A freestanding target: the root CMakeLists.txt chooses the DOS host for it, and builds only
# the DOS targets.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(CMAKE_LINKER ld)
set(CMAKE_OBJCOPY objcopy)

set(TIERSYNC_DOS_FLAGS "-m16 -march=i386 -Os -ffreestanding -fbuiltin -fno-exceptions -fno-rtti \
-fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-pie -fno-stack-protector \
-mpreferred-stack-boundary=2 -fomit-frame-pointer -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "${TIERSYNC_DOS_FLAGS}")
set(CMAKE_ASM_FLAGS_INIT "-m16")
# CMake's Release flags (-O3) would come after -Os: size is what counts here.
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")

# CMake's compiler checks cannot link a program without the start stub and the script.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# ld itself links, not the compiler driver, so no start files, libraries or driver defaults
# (PIE, build ID) come in. host/dos adds the script. The link gives an ELF file, since ld
# drops unused sections only for ELF output; objcopy then writes the .COM from it.
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_LINKER> -m elf_i386 -nostdlib --gc-sections --oformat elf32-i386 <LINK_FLAGS> -o <TARGET> <OBJECTS> <LINK_LIBRARIES>")
