# Install rules and packages. A tree makes, with one cpack run (the
# package fixture in tests/CMakeLists.txt): on Linux a .deb, an .rpm where
# processors.txt names RPM's architecture for the processor, and in a
# static build the tarball too; on macOS the tarball; on Windows the zip.
# Each is named from the processor's row in cmake/processors.txt, so no
# two targets make the same file; a system or processor with no row, or
# a system with no part here, stops at configure.
include(GNUInstallDirs)
set(pkg_dir ${PROJECT_SOURCE_DIR}/packaging)
include(${PROJECT_SOURCE_DIR}/cmake/processors.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kestrum_processors_file})
kestrum_processor(processor ${CMAKE_SYSTEM_PROCESSOR} ${CMAKE_SYSTEM_NAME})
if(NOT kestrum_system)
    message(FATAL_ERROR "kestrum: cmake/processors.txt has no row for ${CMAKE_SYSTEM_PROCESSOR} on "
        "${CMAKE_SYSTEM_NAME}: add one, with the names its packages take there")
endif()
set(kestrum_package_name kestrum-${PROJECT_VERSION})
# The README's scripts, each a file of examples/ that it quotes whole:
# every package holds every one, a new one as soon as it is added. Each
# is a text to read and copy, not a program of the package's: none is
# installed executable (rpmlint takes an executable script in the doc
# folder for an error), so a user runs `bash atlas.sh FILE`.
file(GLOB kestrum_examples LIST_DIRECTORIES false CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # The zip: kestrum.exe beside its texts, with CR LF line ends, and the
    # examples.
    function(kestrum_crlf_copy from to)
        add_custom_command(OUTPUT ${to}
            COMMAND ${CMAKE_COMMAND} -DIN=${from} -DOUT=${to} -P ${pkg_dir}/crlf.cmake
            DEPENDS ${from} ${pkg_dir}/crlf.cmake)
    endfunction()
    # The README as written, with CR LF for the Notepad of old Windows. It
    # is made in a folder of its own, so that a build in the source tree
    # does not write over README.md.
    kestrum_crlf_copy(${PROJECT_SOURCE_DIR}/README.md zip/README.md)
    kestrum_crlf_copy(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
    # The manual as plain text, the same page man shows: no bold,
    # underline or overstrike.
    find_program(KESTRUM_GROFF groff REQUIRED)
    add_custom_command(OUTPUT kestrum.man.txt
        COMMAND ${KESTRUM_GROFF} -t -man -Tascii -P-cbou
            ${PROJECT_SOURCE_DIR}/man/kestrum.1
            > kestrum.man.txt
        DEPENDS ${PROJECT_SOURCE_DIR}/man/kestrum.1)
    kestrum_crlf_copy(${CMAKE_CURRENT_BINARY_DIR}/kestrum.man.txt kestrum.txt)
    set(texts zip/README.md LICENSE.txt kestrum.txt)
    # The examples: Windows' own scripts with CR LF, since cmd misreads a
    # label in a batch file of bare LFs; the others, for a POSIX shell on
    # Windows (MSYS2, Git Bash), as they are, since bash would read each
    # CR as part of its line.
    set(examples_as_is "")
    foreach(example IN LISTS kestrum_examples)
        get_filename_component(name ${example} NAME)
        if(name MATCHES "[.](cmd|bat|ps1)$")
            kestrum_crlf_copy(${example} zip/${name})
            list(APPEND texts zip/${name})
        else()
            list(APPEND examples_as_is ${example})
        endif()
    endforeach()
    list(TRANSFORM texts PREPEND ${CMAKE_CURRENT_BINARY_DIR}/)
    add_custom_target(kestrum_texts ALL DEPENDS ${texts})
    install(TARGETS kestrum RUNTIME DESTINATION .)
    install(FILES ${texts} ${examples_as_is} DESTINATION .)
    set(kestrum_generators ZIP)
    set(CPACK_ARCHIVE_FILE_NAME ${kestrum_package_name}-${kestrum_archive})
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_ARCHIVE_FILE_NAME})
    set(KESTRUM_PACKAGE_ARCHIVE ${CPACK_ARCHIVE_FILE_NAME}.zip)
elseif(CMAKE_SYSTEM_NAME MATCHES "^(Linux|Darwin)$")
    # Debian wants the manual page, its changelog, and any document over
    # 4 kB (the README is well over) compressed without a name or time
    # stamp, so that the package builds the same every time.
    find_program(KESTRUM_GZIP gzip REQUIRED)
    add_custom_command(OUTPUT kestrum.1.gz
        COMMAND ${KESTRUM_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/man/kestrum.1 > kestrum.1.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/man/kestrum.1)
    add_custom_command(OUTPUT changelog.gz
        COMMAND ${KESTRUM_GZIP} -9n -c ${pkg_dir}/changelog > changelog.gz
        DEPENDS ${pkg_dir}/changelog)
    add_custom_command(OUTPUT README.md.gz
        COMMAND ${KESTRUM_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/README.md > README.md.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
    add_custom_target(kestrum_docs ALL DEPENDS kestrum.1.gz changelog.gz README.md.gz)
    # As a distribution lays it out: what `cmake --install`, the .deb and
    # the .rpm hold, the examples where Debian puts them.
    install(TARGETS kestrum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT system)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kestrum.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT system)
    install(FILES ${pkg_dir}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        ${CMAKE_CURRENT_BINARY_DIR}/README.md.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT system)
    install(FILES ${kestrum_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT system)
    if(KESTRUM_STATIC OR CMAKE_SYSTEM_NAME STREQUAL "Darwin")
        # A static binary runs on any Linux of its processor, and a macOS
        # one on any Mac of its processor: a tarball to unpack anywhere,
        # the program at its top beside its README (README.md as written),
        # manual, licence and examples, as the well-known releases lay
        # theirs out.
        # Only the tarball holds these, so `cmake --install` leaves them out.
        if(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
            set(CPACK_ARCHIVE_FILE_NAME ${kestrum_package_name}-macOS-${kestrum_archive})
        else()
            set(CPACK_ARCHIVE_FILE_NAME ${kestrum_package_name}-Linux-${kestrum_archive}-static)
        endif()
        install(TARGETS kestrum RUNTIME DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
        install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/man/kestrum.1 ${kestrum_examples} DESTINATION . COMPONENT archive
            EXCLUDE_FROM_ALL)
        set(kestrum_generators TGZ)
        set(KESTRUM_PACKAGE_ARCHIVE ${CPACK_ARCHIVE_FILE_NAME}.tar.gz)
        if(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
            set(CPACK_PACKAGE_FILE_NAME ${CPACK_ARCHIVE_FILE_NAME})
        else()
            # lintian takes a static binary for a mistake; here it is meant.
            install(FILES ${pkg_dir}/lintian-overrides
                DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kestrum
                COMPONENT debian EXCLUDE_FROM_ALL)
        endif()
    endif()
    # On Linux the same binary in a .deb too, and in an .rpm for the
    # processors RPM distributions mostly run on, for a distribution of
    # either kind, old or new.
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        if(NOT kestrum_deb)
            message(FATAL_ERROR "kestrum: cmake/processors.txt names no Debian architecture for ${CMAKE_SYSTEM_PROCESSOR}")
        endif()
        list(PREPEND kestrum_generators DEB)
        set(KESTRUM_PACKAGE_DEB kestrum_${PROJECT_VERSION}_${kestrum_deb}.deb)
        if(kestrum_rpm)
            list(APPEND kestrum_generators RPM)
            set(KESTRUM_PACKAGE_RPM kestrum-${PROJECT_VERSION}-1.${kestrum_rpm}.rpm)
        endif()
    endif()
else()
    message(FATAL_ERROR "kestrum: packaging/packaging.cmake has no part for ${CMAKE_SYSTEM_NAME}: "
        "add one, with its install rules and packages")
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
if(KESTRUM_STATIC AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    string(APPEND CPACK_PACKAGE_DESCRIPTION "
The program is linked statically: it needs no C library, and runs on any
Linux of its processor, old or new.")
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A Mach-O program is stripped by the linker instead (see CMakeLists.txt):
# a signed arm64 program must not change after the link.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Darwin")
    set(CPACK_STRIP_FILES ON)
endif()

set(CPACK_DEBIAN_FILE_NAME ${KESTRUM_PACKAGE_DEB})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${kestrum_deb})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Read by cpack for each package: which files it holds (a tarball its
# own), and a dynamic cross build's Depends, read off the binary; a
# native dynamic one's dpkg-shlibdeps gives.
if(KESTRUM_STATIC OR CMAKE_SYSTEM_NAME STREQUAL "Darwin")
    set(kestrum_layout static)
elseif(CMAKE_CROSSCOMPILING)
    set(kestrum_layout cross)
else()
    set(kestrum_layout native)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/kestrum-cpack.cmake CONTENT
"set(kestrum_layout ${kestrum_layout})
set(kestrum_build ${CMAKE_BINARY_DIR})
set(kestrum_binary $<TARGET_FILE:kestrum>)
include(${pkg_dir}/cpack-config.cmake)
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/kestrum-cpack.cmake)

set(CPACK_RPM_FILE_NAME ${KESTRUM_PACKAGE_RPM})
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${kestrum_rpm})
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
# A static binary needs nothing, though rpmbuild reads a glibc static PIE
# as a dynamic program and would have it require rtld(GNU_HASH).
if(KESTRUM_STATIC)
    set(CPACK_RPM_PACKAGE_AUTOREQ OFF)
endif()
# Every packaged file at SOURCE_DATE_EPOCH, whatever its time in the tree,
# for every generator.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/source-date.cmake)
# These folders belong to the distribution, not to this package.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/doc)

# Every generator the target has, whatever is installed: what cpack runs
# for each besides CMake's own code (rpmbuild, and for a native dynamic
# .deb file and dpkg-shlibdeps) is on the package fixture's line in
# tests/checks.cmake, so that configure names what is missing and the
# fixture skips, naming it. The package checks and the release read the
# files (KESTRUM_PACKAGE_FILES).
set(CPACK_GENERATOR ${kestrum_generators})
set(KESTRUM_PACKAGE_FILES ${KESTRUM_PACKAGE_DEB} ${KESTRUM_PACKAGE_ARCHIVE} ${KESTRUM_PACKAGE_RPM})
include(CPack)
