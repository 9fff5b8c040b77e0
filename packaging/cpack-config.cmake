# Read by cpack for every package it makes (CPACK_PROJECT_CONFIG_FILE),
# told the tree's layout: native, cross (a dynamic cross build) or static.
#
# A static tree's packages hold different files: the .deb and the .rpm
# the system's layout, the .deb with its lintian override too, and the
# tarball its own, the program at its top.
if(kestrum_layout STREQUAL "static")
    set(kestrum_components system)
    if(CPACK_GENERATOR STREQUAL "DEB")
        list(APPEND kestrum_components debian)
    elseif(CPACK_GENERATOR STREQUAL "TGZ")
        set(kestrum_components archive)
        set(CPACK_PACKAGE_FILE_NAME ${CPACK_ARCHIVE_FILE_NAME})
    endif()
    set(CPACK_INSTALL_CMAKE_PROJECTS "")
    foreach(component IN LISTS kestrum_components)
        list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${kestrum_build} kestrum ${component} /)
    endforeach()
endif()

# A cross-built dynamic .deb cannot ask dpkg-shlibdeps, which knows only this
# machine's libraries: its Depends comes from the binary itself, the C
# library at the newest symbol version the binary binds, as the C
# library's own symbols file would give it.
if(CPACK_GENERATOR STREQUAL "DEB" AND kestrum_layout STREQUAL "cross")
    execute_process(COMMAND readelf --dynamic --version-info --wide ${kestrum_binary}
        OUTPUT_VARIABLE info RESULT_VARIABLE failed)
    # The C library, and the dynamic loader, which comes with it.
    string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${info}")
    list(FILTER needed EXCLUDE REGEX "\\[(libc\\.so\\.6|ld-linux[^]]*|ld64\\.so\\.[0-9]|ld\\.so\\.[0-9])\\]")
    string(REGEX MATCHALL "GLIBC_[0-9]+(\\.[0-9]+)*" versions "${info}")
    if(failed OR needed OR NOT versions)
        message(FATAL_ERROR "kestrum: ${kestrum_binary} needs more than the C library: ${needed}")
    endif()
    set(newest 0)
    foreach(version IN LISTS versions)
        string(REPLACE "GLIBC_" "" version ${version})
        if(version VERSION_GREATER newest)
            set(newest ${version})
        endif()
    endforeach()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
endif()
