# Static musl on x86_64, built with zig: one binary for any Linux of that
# processor, which this machine runs natively.
#   cmake --workflow --preset musl-x86_64
set(kestrum_zig_target x86_64-linux-musl)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KESTRUM_RUNNER_KIND native)
set(KESTRUM_ARCHIVE_ARCH x86_64)
set(KESTRUM_DEB_ARCH amd64) # the .deb's architecture
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
