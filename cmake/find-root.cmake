# Shared by the toolchain files, each of which sets CMAKE_FIND_ROOT_PATH
# to its target's root first: libraries, headers and packages are looked
# for there alone, programs (emulators, wine, the analysers) on this
# machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
