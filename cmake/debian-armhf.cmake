# Debian armhf: 32-bit ARMv7 with hardware floating point (a 32-bit
# Raspberry Pi OS), with g++-arm-linux-gnueabihf, run under qemu-user:
#   cmake -S . -B build-armhf --toolchain cmake/debian-armhf.cmake -DKESTRUM_TESTS=ON
set(kestrum_triple arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(kestrum_qemu arm)
set(kestrum_deb_arch armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
