# Debian ppc64el: 64-bit little-endian POWER, with
# g++-powerpc64le-linux-gnu, run under qemu-user:
#   cmake -S . -B build-ppc64el --toolchain cmake/debian-ppc64el.cmake -DKESTRUM_TESTS=ON
set(kestrum_triple powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(kestrum_qemu ppc64le)
set(kestrum_deb_arch ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
