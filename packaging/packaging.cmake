# Install rules and packages: cpack -G DEB or RPM in a Linux build tree,
# cpack -G TGZ in a static one, cpack -G ZIP in the MinGW one.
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
    install(TARGETS kestrum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kestrum.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${pkg_dir}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
    if(KESTRUM_STATIC OR APPLE)
        # A static binary runs on any Linux of its processor, and a macOS
        # one on any Mac of its processor: a tarball to unpack anywhere,
        # with the licence under its usual name and a README for it.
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
        install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/README
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
        set(CPACK_GENERATOR TGZ)
        if(APPLE)
            set(CPACK_PACKAGE_FILE_NAME kestrum-${PROJECT_VERSION}-macOS-${KESTRUM_ARCHIVE_ARCH})
        else()
            set(CPACK_PACKAGE_FILE_NAME
                kestrum-${PROJECT_VERSION}-${file_system}-${KESTRUM_ARCHIVE_ARCH}-static)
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
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A Mach-O program is stripped by the linker instead (see CMakeLists.txt):
# a signed arm64 program must not change after the link.
if(NOT APPLE)
    set(CPACK_STRIP_FILES ON)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
if(KESTRUM_DEB_ARCH)
    # A Debian cross build: its own architecture, and Depends read off the
    # binary (cpack-config.cmake).
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KESTRUM_DEB_ARCH})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/kestrum-cpack.cmake CONTENT
"set(kestrum_cross_deb ON)
set(kestrum_binary $<TARGET_FILE:kestrum>)
include(${pkg_dir}/cpack-config.cmake)
")
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/kestrum-cpack.cmake)
else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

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
# With SOURCE_DATE_EPOCH set, rpmbuild takes it for the build time and the
# files' times, and the build host is no one's machine: the package comes
# out the same wherever it is made.
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${CPACK_PACKAGE_CONTACT}\n%define _build_id_links none
%define use_source_date_epoch_as_buildtime 1\n%define clamp_mtime_to_source_date_epoch 1
%define _buildhost kestrum.invalid")
set(CPACK_RPM_PACKAGE_GROUP "Applications/Multimedia")
# These folders belong to the distribution, not to this package.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/doc)

# What this tree ships, for its checks and the release: its package, and
# an .rpm too where RPM distributions mostly run. Kept apart, since CPack
# leaves CPACK_GENERATOR naming the source packages.
set(KESTRUM_PACKAGE_GENERATORS ${CPACK_GENERATOR})
if(CPACK_GENERATOR STREQUAL "DEB" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|aarch64)$")
    list(APPEND KESTRUM_PACKAGE_GENERATORS RPM)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/kestrum-packages.txt "${KESTRUM_PACKAGE_GENERATORS}\n")
include(CPack)
