# The reader of processors.txt, the table of every processor the build
# knows, for the toolchain files and the packaging:
#
#   kestrum_processor(HEADING VALUE [SYSTEM])
#
# finds the row whose HEADING cell is VALUE, or names it among its
# comma-separated names, of the system SYSTEM where given, and sets
# kestrum_<heading> to each of its cells (the first name where a cell has
# several, empty for "-"). Where no row matches, kestrum_system is empty,
# and the caller says what is missing.
#
#   kestrum_target_row(SETTING HEADING EXAMPLE [SYSTEM])
#
# is the same for a toolchain file, whose target the cache setting SETTING
# names by HEADING's name (KESTRUM_DEB_ARCH by deb): the setting is handed
# on to try_compile's projects, which read the toolchain file again, and
# configure stops, saying what to give, where it is unset or no row has
# it.
#
#   kestrum_debian_triple(ARCH VARIABLE)
#
# sets VARIABLE to the GNU triple of the Debian architecture ARCH, which
# Debian's own table gives (dpkg-architecture), as its cross compilers
# are named: aarch64-linux-gnu for arm64. It stops where the table knows
# no ARCH.
set(kestrum_processors_file ${CMAKE_CURRENT_LIST_DIR}/processors.txt)

function(kestrum_processor heading value)
    file(STRINGS ${kestrum_processors_file} rows REGEX "^[^#]")
    list(POP_FRONT rows headings)
    string(REGEX REPLACE " +" ";" headings "${headings}")
    list(FIND headings ${heading} column)
    if(column LESS 0)
        message(FATAL_ERROR "kestrum: ${kestrum_processors_file} has no column '${heading}'")
    endif()
    foreach(name IN LISTS headings)
        set(kestrum_${name} "" PARENT_SCOPE)
    endforeach()
    foreach(row IN LISTS rows)
        string(REGEX REPLACE " +" ";" cells "${row}")
        list(GET cells ${column} names)
        string(REPLACE "," ";" names "${names}")
        list(GET cells 0 system)
        if(NOT value IN_LIST names OR (ARGC GREATER 2 AND NOT system STREQUAL ARGV2))
            continue()
        endif()
        foreach(name IN LISTS headings)
            list(POP_FRONT cells cell)
            string(REGEX REPLACE ",.*" "" cell "${cell}")
            if(cell STREQUAL "-")
                set(cell "")
            endif()
            set(kestrum_${name} ${cell} PARENT_SCOPE)
        endforeach()
        return()
    endforeach()
endfunction()

macro(kestrum_target_row setting heading example)
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ${setting})
    if(NOT ${setting})
        message(FATAL_ERROR "kestrum: name the target: -D${setting}=${example}, say")
    endif()
    kestrum_processor(${heading} ${${setting}} ${ARGN})
    if(NOT kestrum_system)
        message(FATAL_ERROR "kestrum: cmake/processors.txt has no row whose ${heading} is '${${setting}}': add one")
    endif()
endmacro()

function(kestrum_debian_triple arch variable)
    execute_process(COMMAND dpkg-architecture -a${arch} -qDEB_HOST_GNU_TYPE
        OUTPUT_VARIABLE triple OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR NOT triple)
        message(FATAL_ERROR "kestrum: dpkg-architecture (dpkg-dev) knows no architecture '${arch}'")
    endif()
    set(${variable} ${triple} PARENT_SCOPE)
endfunction()
