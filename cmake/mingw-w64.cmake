# Cross-build kestrum.exe for 64-bit Windows with Debian's MinGW-w64:
#   cmake -S . -B build-win --toolchain cmake/mingw-w64.cmake
# With wine64 installed, ctest runs what it builds there, and the end-to-end
# table against it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX thread model, whose C++ library has std::mutex, which
# GoogleTest needs; the tool itself uses no threads.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix) # GoogleTest's sources enable C too
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Static, so that every program runs without the MinGW DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian's wine64 keeps its loader out of PATH; the `wine` wrapper wants wine32.
# It runs in a wine prefix of the build's own, not the user's ~/.wine, with
# a UTF-8 locale, through which wine turns the arguments into UTF-16.
find_program(KESTRUM_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(KESTRUM_ENV env)
if(KESTRUM_WINE64 AND KESTRUM_ENV)
    set(KESTRUM_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_ENV} WINEPREFIX=${KESTRUM_WINEPREFIX}
        WINEDEBUG=-all LC_ALL=C.UTF-8 ${KESTRUM_WINE64})
else()
    set(KESTRUM_RUNNER_MISSING "wine64 (apt-get install wine64)")
endif()
set(KESTRUM_RUNNER_KIND windows)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)
