# Shared by the toolchain files whose programs run under qemu-user:
# kestrum_use_qemu(NAME [OPTION...]) finds qemu-NAME (qemu-user's name for
# the processor) and makes it, with the options, the emulator through
# which ctest runs what the build makes and the end-to-end table starts
# kestrum; without it, configure says that ctest cannot run the tests
# (KESTRUM_RUNNER_MISSING).
macro(kestrum_use_qemu name)
    find_program(KESTRUM_QEMU qemu-${name})
    if(KESTRUM_QEMU)
        # The full path, so that a test can hand it on to a child it starts.
        set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_QEMU} ${ARGN})
        set(KESTRUM_RUNNER_KIND qemu)
    else()
        set(KESTRUM_RUNNER_MISSING "qemu-${name} (apt-get install qemu-user)")
    endif()
endmacro()
