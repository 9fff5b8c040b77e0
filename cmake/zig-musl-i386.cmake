# Static musl on i686, built with zig: one binary for any Linux of that
# processor, which this machine runs natively.
#   cmake --workflow --preset musl-i386
set(kestrum_zig_target x86-linux-musl)
# zig's default for x86 is the Pentium 4, with SSE2; Debian's i386 and
# this binary run on every i686.
set(kestrum_zig_cpu i686)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KESTRUM_RUNNER_KIND native)
set(KESTRUM_ARCHIVE_ARCH i386)
set(KESTRUM_DEB_ARCH i386) # the .deb's architecture
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
