# Cross-build for 64-bit IBM Z, a big-endian host, with Debian's
# g++-s390x-linux-gnu, run under qemu-user:
#   cmake -S . -B build-s390x --toolchain cmake/s390x-linux-gnu.cmake -DKESTRUM_TESTS=ON
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
