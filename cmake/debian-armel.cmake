# Debian armel: 32-bit ARM with soft floating point, with
# g++-arm-linux-gnueabi, run under qemu-user:
#   cmake -S . -B build-armel --toolchain cmake/debian-armel.cmake -DKESTRUM_TESTS=ON
set(kestrum_triple arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(kestrum_qemu arm)
set(kestrum_deb_arch armel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
