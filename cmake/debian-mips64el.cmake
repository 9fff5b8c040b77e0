# Debian mips64el (Debian 12): 64-bit little-endian MIPS, with
# g++-mips64el-linux-gnuabi64, run under qemu-user:
#   cmake -S . -B build-mips64el --toolchain cmake/debian-mips64el.cmake -DKESTRUM_TESTS=ON
set(kestrum_triple mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(kestrum_qemu mips64el)
set(kestrum_deb_arch mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
