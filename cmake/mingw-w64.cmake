# Cross-build kestrum.exe for 64-bit Windows with Debian's MinGW-w64:
#   cmake -S . -B build-win --toolchain cmake/mingw-w64.cmake
# With wine64 installed, ctest runs what it builds (the fuzz seeds) there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Static, so that every program runs without the MinGW DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian's wine64 keeps its loader out of PATH; the `wine` wrapper wants wine32.
find_program(KESTRUM_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KESTRUM_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_WINE64})
endif()
set(KESTRUM_TARGET_KIND windows)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
