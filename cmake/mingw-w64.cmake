# Cross-build kestrum.exe for 64-bit Windows with Debian's MinGW-w64:
#   cmake -S . -B build-win --toolchain cmake/mingw-w64.cmake
# With wine64 installed, ctest runs what it builds there.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(kestrum_mingw_triple x86_64-w64-mingw32)
set(kestrum_wine_loader wine64)
set(kestrum_wine_package wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
