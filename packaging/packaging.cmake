# Install rules and packages: cpack -G DEB (and RPM) in a Linux build tree,
# DEB, RPM and TGZ in a static one, TGZ on macOS, ZIP in the MinGW one.
include(GNUInstallDirs)
set(pkg_dir ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
    # The zip: kestrum.exe beside its texts, all with CR LF line ends.
    function(kestrum_crlf_copy from to) # [BLOCK=LANG]
        list(TRANSFORM ARGN PREPEND -D)
        add_custom_command(OUTPUT ${to}
            COMMAND ${CMAKE_COMMAND} -DIN=${from} -DOUT=${to} ${ARGN} -P ${pkg_dir}/crlf.cmake
            DEPENDS ${from} ${pkg_dir}/crlf.cmake)
    endfunction()
    # The README for whoever unpacked the zip: the parts of README.md
    # that apply on Windows, as plain text.
    add_custom_command(OUTPUT README.txt
        COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/README.md
            -DTEMPLATE=${pkg_dir}/README.windows.in -DVERSION=${PROJECT_VERSION}
            -DPLATFORM=Windows -DMARKS=all,windows -DWINDOWS=ON
            -DOUT=README.txt -P ${pkg_dir}/readme-text.cmake
        DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${pkg_dir}/README.windows.in
            ${pkg_dir}/readme-text.cmake)
    kestrum_crlf_copy(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
    # The manual as plain text, with its Windows examples: no bold,
    # underline or overstrike.
    find_program(KESTRUM_GROFF groff REQUIRED)
    add_custom_command(OUTPUT kestrum.man.txt
        COMMAND ${KESTRUM_GROFF} -t -man -Tascii -P-cbou -rwindows=1
            ${PROJECT_SOURCE_DIR}/man/kestrum.1
            > kestrum.man.txt
        DEPENDS ${PROJECT_SOURCE_DIR}/man/kestrum.1)
    kestrum_crlf_copy(${CMAKE_CURRENT_BINARY_DIR}/kestrum.man.txt kestrum.txt)
    # The README's batch file, as it shows it.
    kestrum_crlf_copy(${PROJECT_SOURCE_DIR}/README.md atlas.cmd BLOCK=bat)
    set(texts README.txt LICENSE.txt kestrum.txt atlas.cmd)
    list(TRANSFORM texts PREPEND ${CMAKE_CURRENT_BINARY_DIR}/)
    add_custom_target(kestrum_texts ALL DEPENDS ${texts})
    install(TARGETS kestrum RUNTIME DESTINATION .)
    install(FILES ${texts} DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    # win64 or win32, as CPack names a Windows package by its processor.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_ARCHIVE_FILE_NAME kestrum-${PROJECT_VERSION}-win64)
    else()
        set(CPACK_ARCHIVE_FILE_NAME kestrum-${PROJECT_VERSION}-win32)
    endif()
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_ARCHIVE_FILE_NAME})
else()
    # Debian wants the manual page, and its changelog, compressed without a
    # name or time stamp, so that the package builds the same every time.
    find_program(KESTRUM_GZIP gzip REQUIRED)
    add_custom_command(OUTPUT kestrum.1.gz
        COMMAND ${KESTRUM_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/man/kestrum.1 > kestrum.1.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/man/kestrum.1)
    add_custom_command(OUTPUT changelog.gz
        COMMAND ${KESTRUM_GZIP} -9n -c ${pkg_dir}/changelog > changelog.gz
        DEPENDS ${pkg_dir}/changelog)
    add_custom_target(kestrum_docs ALL DEPENDS kestrum.1.gz changelog.gz)
    # As a distribution lays it out: what `cmake --install`, the .deb and
    # the .rpm hold.
    install(TARGETS kestrum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT system)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kestrum.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT system)
    install(FILES ${pkg_dir}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT system)
    if(KESTRUM_STATIC OR APPLE)
        # A static binary runs on any Linux of its processor, and a macOS
        # one on any Mac of its processor: a tarball to unpack anywhere,
        # the program at its top beside its README, manual and licence, as
        # the well-known releases lay theirs out. Only the tarball holds
        # these, so `cmake --install` leaves them out.
        if(APPLE)
            set(platform macOS)
            set(file_system macOS)
        else()
            set(platform "Linux (static, for any distribution)")
            set(file_system Linux)
        endif()
        if(NOT KESTRUM_ARCHIVE_ARCH)
            set(KESTRUM_ARCHIVE_ARCH ${CMAKE_SYSTEM_PROCESSOR})
        endif()
        add_custom_command(OUTPUT README
            COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/README.md
                -DTEMPLATE=${pkg_dir}/README.archive.in -DVERSION=${PROJECT_VERSION}
                "-DPLATFORM=${platform} on ${KESTRUM_ARCHIVE_ARCH}" -DMARKS=all
                -DOUT=README -P ${pkg_dir}/readme-text.cmake
            DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${pkg_dir}/README.archive.in
                ${pkg_dir}/readme-text.cmake
            VERBATIM)
        add_custom_target(kestrum_readme ALL DEPENDS README)
        install(TARGETS kestrum RUNTIME DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/man/kestrum.1 DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
        if(APPLE)
            set(CPACK_GENERATOR TGZ)
            set(CPACK_PACKAGE_FILE_NAME kestrum-${PROJECT_VERSION}-macOS-${KESTRUM_ARCHIVE_ARCH})
            set(CPACK_ARCHIVE_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
        else()
            # The same binary in a .deb and an .rpm too, for a distribution
            # of either kind, old or new.
            set(CPACK_GENERATOR DEB TGZ)
            set(CPACK_ARCHIVE_FILE_NAME
                kestrum-${PROJECT_VERSION}-${file_system}-${KESTRUM_ARCHIVE_ARCH}-static)
            # lintian takes a static binary for a mistake; here it is meant.
            install(FILES ${pkg_dir}/lintian-overrides
                DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kestrum
                COMPONENT debian EXCLUDE_FROM_ALL)
        endif()
    else()
        set(CPACK_GENERATOR DEB)
    endif()
endif()

set(CPACK_PACKAGE_NAME kestrum)
set(CPACK_PACKAGE_VENDOR "the kestrum developers")
set(CPACK_PACKAGE_CONTACT "kestrum developers <maintainers@kestrum.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tell from its header whether a TGA image is small")
set(CPACK_PACKAGE_DESCRIPTION
    "kestrum reads the 18-byte header of a TGA image and answers through its
exit status whether the image is at most 32x32 pixels at 24 bits per pixel
or more. Nothing past the header is read, so a probe costs the same
whatever the size of the file. Meant for scripts and asset pipelines.")
if(KESTRUM_STATIC AND NOT APPLE)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "
The program is linked statically: it needs no C library, and runs on any
Linux of its processor, old or new.")
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A Mach-O program is stripped by the linker instead (see CMakeLists.txt):
# a signed arm64 program must not change after the link.
if(NOT APPLE)
    set(CPACK_STRIP_FILES ON)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
if(KESTRUM_DEB_ARCH)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KESTRUM_DEB_ARCH})
elseif(NOT KESTRUM_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# Read by cpack for each package: which files it holds (a tarball its
# own), and a dynamic cross build's Depends, read off the binary.
if(KESTRUM_STATIC OR APPLE)
    set(kestrum_layout static)
elseif(KESTRUM_DEB_ARCH)
    set(kestrum_layout cross)
else()
    set(kestrum_layout native)
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/kestrum-cpack.cmake CONTENT
"set(kestrum_layout ${kestrum_layout})
set(kestrum_build ${CMAKE_BINARY_DIR})
set(kestrum_binary $<TARGET_FILE:kestrum>)
include(${pkg_dir}/cpack-config.cmake)
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/kestrum-cpack.cmake)

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
# One licence, two names on purpose: RPM (and SPDX) call it MIT, while
# Debian's copyright file calls it Expat, since to Debian "MIT" names
# several licences. Each tool's checker wants its own name.
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_SUMMARY "Tell from its header whether a TGA image is small")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# The packager is the project, and the package holds its own files alone:
# no /usr/lib/.build-id links to share with every other package.
# With SOURCE_DATE_EPOCH set, rpmbuild takes it for the build time (the
# files already have it, from source-date.cmake below), and the build host
# is no one's machine: the package comes out the same wherever it is made.
# CPack has stripped the program and compressed the texts already, so
# rpmbuild's own pass at both is off: the .rpm holds the very bytes that
# the .deb and the tarball do.
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${CPACK_PACKAGE_CONTACT}\n%define _build_id_links none
%define use_source_date_epoch_as_buildtime 1
%define _buildhost kestrum.invalid\n%define __os_install_post %{nil}")
set(CPACK_RPM_PACKAGE_GROUP "Applications/Multimedia")
# Every packaged file at SOURCE_DATE_EPOCH, whatever its time in the tree,
# for every generator.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/source-date.cmake)
# These folders belong to the distribution, not to this package.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/doc)

# What this tree ships, for its checks and the release: its package, and
# an .rpm too where RPM distributions mostly run. Kept apart, since CPack
# leaves CPACK_GENERATOR naming the source packages.
set(KESTRUM_PACKAGE_GENERATORS ${CPACK_GENERATOR})
if("DEB" IN_LIST CPACK_GENERATOR AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|aarch64)$")
    list(APPEND KESTRUM_PACKAGE_GENERATORS RPM)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/kestrum-packages.txt "${KESTRUM_PACKAGE_GENERATORS}\n")
# What cpack runs for each generator besides CMake's own code, so that the
# checks that make packages can name it: CPackDeb reads a dynamic binary's
# libraries with file and dpkg-shlibdeps, CPackRPM hands the package to
# rpmbuild, and the archives need nothing.
set(KESTRUM_CPACK_NEEDS_DEB "")
if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    set(KESTRUM_CPACK_NEEDS_DEB file dpkg-shlibdeps)
endif()
set(KESTRUM_CPACK_NEEDS_RPM rpmbuild)
# The archive's name (the zip, or a static or macOS tarball), for the
# package check: it is told, not left to find out.
if(CPACK_ARCHIVE_FILE_NAME)
    set(KESTRUM_ARCHIVE_NAME ${CPACK_ARCHIVE_FILE_NAME})
else()
    set(KESTRUM_ARCHIVE_NAME -)
endif()
include(CPack)
