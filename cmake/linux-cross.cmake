# Shared by the Linux cross toolchain files: Debian's cross compiler for
# CMAKE_SYSTEM_PROCESSOR, its libraries, and qemu-user to run what it builds
# (the unit tests under ctest).
set(CMAKE_SYSTEM_NAME Linux)
set(kestrum_triple ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)

set(CMAKE_CXX_COMPILER ${kestrum_triple}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L /usr/${kestrum_triple})

set(CMAKE_FIND_ROOT_PATH /usr/${kestrum_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
