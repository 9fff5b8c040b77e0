# Shared by the MinGW-w64 toolchain files, each of which sets
# CMAKE_SYSTEM_PROCESSOR, kestrum_mingw_triple (Debian's g++-mingw-w64
# triple) and kestrum_wine_loader (the wine loader that runs its programs:
# wine64, or wine from wine32), then includes this file.
set(CMAKE_SYSTEM_NAME Windows)

# The POSIX thread model, whose C++ library has std::mutex and
# std::thread, which GoogleTest and the tests need; the tool itself uses
# no threads.
set(CMAKE_C_COMPILER ${kestrum_mingw_triple}-gcc-posix) # GoogleTest's sources enable C too
set(CMAKE_CXX_COMPILER ${kestrum_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${kestrum_mingw_triple}-windres)
# Static, so that every program runs without the MinGW DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian keeps wine's loaders out of PATH. It runs in a wine prefix of the
# build's own, not the user's ~/.wine, with a UTF-8 locale, through which
# wine turns the arguments into UTF-16.
find_program(KESTRUM_WINE ${kestrum_wine_loader} PATHS /usr/lib/wine NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
find_program(KESTRUM_ENV env)
# wine 8, now and then, cannot map a new process's shared user data
# ("failed to map the shared user data: c0000018"): where the kernel laid
# out the address space at random, something already lies there, and the
# process dies before its first instruction, with no word under
# WINEDEBUG=-all. A test then fails with no fault in the code. With the
# address space not randomized (setarch -R, which every process inherits
# from the one that starts it) it does not happen. So every program runs
# under wine through KESTRUM_WINE_COMMAND, which starts it so: ctest's
# emulator, and the scripts that start wine (wine.sh, cmd.sh), which are
# handed it.
find_program(KESTRUM_SETARCH setarch)
set(KESTRUM_WINE_OVERRIDES winemenubuilder.exe,mscoree,mshtml=d)
if(KESTRUM_WINE AND KESTRUM_ENV AND KESTRUM_SETARCH)
    set(KESTRUM_WINE_COMMAND ${KESTRUM_SETARCH} -R ${KESTRUM_WINE})
    set(KESTRUM_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    # Nor does it write menu entries or look for Mono and Gecko in HOME, nor
    # leave its server's folder in the user's TMPDIR: it keeps it in the
    # prefix (wine.sh says the same).
    set(KESTRUM_WINE_ENV WINEPREFIX=${KESTRUM_WINEPREFIX} TMPDIR=${KESTRUM_WINEPREFIX}/tmp
        WINEDEBUG=-all WINEDLLOVERRIDES=${KESTRUM_WINE_OVERRIDES})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_ENV} ${KESTRUM_WINE_ENV} LC_ALL=C.UTF-8
        ${KESTRUM_WINE_COMMAND})
else()
    set(KESTRUM_RUNNER_MISSING "${kestrum_wine_loader} (apt-get install ${kestrum_wine_package})")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${kestrum_mingw_triple})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)
