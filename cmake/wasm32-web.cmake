# The browser build: Debian's clang-19 for wasm32, with the C++ headers of libc++-19-dev-wasm32
# and wasi-libc (header-only parts only), linked by wasm-ld-19 with the memory functions of
# wasi-libc's libc.a and nothing else: the module imports only the page's own functions.
# binaryen's wasm-opt then adds Asyncify and shrinks it, and host/web makes the page.
# A freestanding target: the root CMakeLists.txt chooses the web host for it, and builds only
# the web targets.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_LINKER wasm-ld-19)
set(TIERSYNC_WASM_OPT wasm-opt)
set(TIERSYNC_WASI_SYSROOT /usr)

set(CMAKE_CXX_FLAGS_INIT "--sysroot=${TIERSYNC_WASI_SYSROOT} -Os -fno-exceptions -fno-rtti \
-fno-threadsafe-statics -ffunction-sections -fdata-sections")
# CMake's Release flags (-O3) would come after -Os: size is what counts here too.
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")

# CMake's compiler checks cannot link a module without its exports.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# wasm-ld itself links: no start files, and no library but the memory functions. The module
# has no entry of its own; the page calls the exports that host/web names.
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_LINKER> --no-entry --gc-sections --strip-all <LINK_FLAGS> -o <TARGET> <OBJECTS> <LINK_LIBRARIES>")
