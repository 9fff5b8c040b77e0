# Debian riscv64 (Debian 13): 64-bit RISC-V, with g++-riscv64-linux-gnu,
# run under qemu-user:
#   cmake -S . -B build-riscv64 --toolchain cmake/debian-riscv64.cmake -DKESTRUM_TESTS=ON
set(kestrum_triple riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(kestrum_qemu riscv64)
set(kestrum_deb_arch riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
