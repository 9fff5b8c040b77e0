# Static musl on 32-bit ARMv7 with hardware floating point, built with zig:
# one binary for any such Linux (a 32-bit Raspberry Pi OS, Alpine), tested
# under qemu-user.
#   cmake --workflow --preset musl-armv7
set(kestrum_zig_target arm-linux-musleabihf)
set(kestrum_zig_cpu generic+v7a)
set(kestrum_qemu arm)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KESTRUM_ARCHIVE_ARCH armv7)
set(KESTRUM_DEB_ARCH armhf) # the .deb's architecture
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
