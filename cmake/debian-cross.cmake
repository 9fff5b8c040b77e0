# Shared by the Debian cross toolchain files. Each sets kestrum_triple (the
# GNU triple of Debian's g++-TRIPLE), kestrum_deb_arch (Debian's name for
# the architecture, which its .deb carries), CMAKE_SYSTEM_PROCESSOR and either
# kestrum_qemu (qemu-user's name for the architecture) or its own
# CMAKE_CROSSCOMPILING_EMULATOR and KESTRUM_RUNNER_KIND, then includes this
# file. ctest runs what the build makes through that emulator, and the
# end-to-end table starts kestrum through it; without one, configure says
# that ctest cannot run the tests (KESTRUM_RUNNER_MISSING).
set(CMAKE_SYSTEM_NAME Linux)
set(KESTRUM_DEB_ARCH ${kestrum_deb_arch})
set(CMAKE_C_COMPILER ${kestrum_triple}-gcc) # GoogleTest's sources enable C too
set(CMAKE_CXX_COMPILER ${kestrum_triple}-g++)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(KESTRUM_QEMU qemu-${kestrum_qemu})
    if(KESTRUM_QEMU)
        # The full path, so that a test can hand it on to a child it starts.
        set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_QEMU} -L /usr/${kestrum_triple})
        set(KESTRUM_RUNNER_KIND qemu)
    else()
        set(KESTRUM_RUNNER_MISSING "qemu-${kestrum_qemu} (apt-get install qemu-user)")
    endif()
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${kestrum_triple})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)
