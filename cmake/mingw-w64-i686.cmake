# Cross-build kestrum.exe for 32-bit Windows with Debian's MinGW-w64:
#   cmake --preset windows-i686
# With wine32 installed (dpkg --add-architecture i386, then wine32:i386),
# ctest runs what it builds there.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(kestrum_mingw_triple i686-w64-mingw32)
set(kestrum_wine_loader wine)
set(kestrum_wine_package "wine32:i386")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
