# Debian s390x: 64-bit IBM Z, a big-endian host, with g++-s390x-linux-gnu,
# run under qemu-user:
#   cmake -S . -B build-s390x --toolchain cmake/debian-s390x.cmake -DKESTRUM_TESTS=ON
set(kestrum_triple s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(kestrum_qemu s390x)
set(kestrum_deb_arch s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
