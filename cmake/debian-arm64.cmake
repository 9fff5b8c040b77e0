# Debian arm64: 64-bit ARM, with g++-aarch64-linux-gnu, run under qemu-user:
#   cmake -S . -B build-arm64 --toolchain cmake/debian-arm64.cmake -DKESTRUM_TESTS=ON
set(kestrum_triple aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(kestrum_qemu aarch64)
set(kestrum_deb_arch arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
