# macOS on x86_64, built with zig: programs nothing here can run, so a build
# proves that the tool and its tests compile and link for macOS.
#   cmake --workflow --preset macos-x86_64
set(kestrum_zig_target x86_64-macos)
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KESTRUM_RUNNER_MISSING "runner for Mach-O programs")
set(KESTRUM_ARCHIVE_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
