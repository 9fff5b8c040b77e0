# Cross-build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, run
# under qemu-user:
#   cmake -S . -B build-aarch64 --toolchain cmake/aarch64-linux-gnu.cmake -DKESTRUM_TESTS=ON
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
