# A Debian cross build, for the Debian architecture KESTRUM_DEB_ARCH (the
# preset's name, which its .deb carries), with Debian's g++-TRIPLE:
#   cmake --workflow --preset s390x
#   cmake -S . -B build-s390x --toolchain cmake/debian-cross.cmake -DKESTRUM_DEB_ARCH=s390x
# Debian's own table (dpkg-architecture) gives the GNU triple and the
# processor, so nothing here names either. ctest runs what the build makes
# under qemu-user; i386 runs natively through its own loader instead, since qemu on
# a 64-bit kernel opens every file with large-file support and would hide
# a 32-bit build's want of it.
set(CMAKE_SYSTEM_NAME Linux)
# try_compile's projects read this file again, and need the architecture.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRUM_DEB_ARCH)
if(NOT KESTRUM_DEB_ARCH)
    message(FATAL_ERROR "kestrum: name the Debian architecture: -DKESTRUM_DEB_ARCH=arm64, say")
endif()
foreach(fact GNU_TYPE GNU_CPU)
    execute_process(COMMAND dpkg-architecture -a${KESTRUM_DEB_ARCH} -qDEB_HOST_${fact}
        OUTPUT_VARIABLE kestrum_${fact} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        RESULT_VARIABLE failed)
    if(failed OR NOT kestrum_${fact})
        message(FATAL_ERROR "kestrum: dpkg-architecture (dpkg-dev) knows no architecture '${KESTRUM_DEB_ARCH}'")
    endif()
endforeach()
set(kestrum_triple ${kestrum_GNU_TYPE})
set(CMAKE_SYSTEM_PROCESSOR ${kestrum_GNU_CPU})
# qemu-user's name for the processor, which is also the usual one: the
# GNU one, but for POWER's. A static tarball is named by it, but for
# armel's, which runs on every ARM from ARMv5TE on.
string(REPLACE powerpc64le ppc64le kestrum_cpu ${kestrum_GNU_CPU})
set(KESTRUM_ARCHIVE_ARCH ${kestrum_cpu})
if(KESTRUM_DEB_ARCH STREQUAL "armel")
    set(KESTRUM_ARCHIVE_ARCH armv5te)
endif()
set(CMAKE_C_COMPILER ${kestrum_triple}-gcc) # GoogleTest's sources enable C too
set(CMAKE_CXX_COMPILER ${kestrum_triple}-g++)

if(CMAKE_CROSSCOMPILING_EMULATOR)
    # Set by whoever configures: theirs stands.
elseif(KESTRUM_DEB_ARCH STREQUAL "i386")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        /usr/${kestrum_triple}/lib/ld-linux.so.2 --library-path /usr/${kestrum_triple}/lib)
    set(KESTRUM_RUNNER_KIND loader)
else()
    include(${CMAKE_CURRENT_LIST_DIR}/qemu.cmake)
    kestrum_use_qemu(${kestrum_cpu} -L /usr/${kestrum_triple})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${kestrum_triple})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)
