# A Debian cross build, for the Debian architecture KESTRUM_DEB_ARCH (the
# preset's name, which its .deb carries), with Debian's g++-TRIPLE:
#   cmake --preset s390x
#   cmake -S . -B build-s390x --toolchain cmake/debian-cross.cmake -DKESTRUM_DEB_ARCH=s390x
# Debian's own table (dpkg-architecture) gives the GNU triple, and the
# project's (processors.txt) the rest. ctest runs what the build makes
# under qemu-user; a processor this machine runs as it is (i386) runs
# natively through its own loader instead, since qemu on a 64-bit kernel
# opens every file with large-file support and would hide a 32-bit
# build's want of it.
set(CMAKE_SYSTEM_NAME Linux)
include(${CMAKE_CURRENT_LIST_DIR}/processors.cmake)
kestrum_target_row(KESTRUM_DEB_ARCH deb arm64 Linux)
set(CMAKE_SYSTEM_PROCESSOR ${kestrum_processor})
kestrum_debian_triple(${KESTRUM_DEB_ARCH} kestrum_triple)
set(CMAKE_C_COMPILER ${kestrum_triple}-gcc) # GoogleTest's sources enable C too
set(CMAKE_CXX_COMPILER ${kestrum_triple}-g++)

if(CMAKE_CROSSCOMPILING_EMULATOR)
    # Set by whoever configures: theirs stands.
elseif(NOT kestrum_qemu)
    # A processor this machine runs (i386): through the loader of its own
    # libraries.
    file(GLOB kestrum_loader /usr/${kestrum_triple}/lib/ld-linux*.so.*)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${kestrum_loader} --library-path /usr/${kestrum_triple}/lib)
    set(KESTRUM_RUNNER_KIND loader)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/qemu.cmake)
    kestrum_use_qemu(${kestrum_qemu} -L /usr/${kestrum_triple})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${kestrum_triple})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)
