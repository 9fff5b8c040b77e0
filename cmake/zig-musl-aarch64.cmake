# Static musl on 64-bit ARM, built with zig: one binary for any Linux of
# that processor (Alpine on a Raspberry Pi, a Graviton container), tested
# under qemu-user.
#   cmake --workflow --preset musl-aarch64
set(kestrum_zig_target aarch64-linux-musl)
set(kestrum_qemu aarch64)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KESTRUM_ARCHIVE_ARCH aarch64)
set(KESTRUM_DEB_ARCH arm64) # the .deb's architecture
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
