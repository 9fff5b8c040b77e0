# Debian i386: 32-bit x86, with g++-i686-linux-gnu:
#   cmake -S . -B build-i386 --toolchain cmake/debian-i386.cmake -DKESTRUM_TESTS=ON
# An x86-64 kernel runs a 32-bit x86 program natively, so what the build
# makes runs through its own loader and the cross libraries, not qemu-user:
# on a 64-bit host kernel qemu opens every file with large-file support,
# which would hide a 32-bit build's want of it.
set(kestrum_triple i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/${kestrum_triple}/lib/ld-linux.so.2 --library-path /usr/${kestrum_triple}/lib)
set(KESTRUM_RUNNER_KIND loader)
set(kestrum_deb_arch i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
