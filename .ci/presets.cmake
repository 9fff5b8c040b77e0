# What the presets say of themselves for CI. Each build is one configure
# preset in its family's file under cmake/presets/; what it needs to be
# configured and built sits beside it, under "vendor": {"kestrum": {...}}.
#   cmake -P .ci/presets.cmake presets: every preset that is not hidden,
#     one per line, in the order the files list them: CI's steps.
#   cmake -P .ci/presets.cmake packages PRESET...: the Debian packages that
#     these presets need, on one line: what each lists under "packages",
#     and what every preset it inherits lists. A preset that is, or
#     inherits one that is, "cross-compiler": true needs Debian's g++ for
#     the architecture it is named after, whose package dpkg-architecture
#     names (g++-aarch64-linux-gnu for arm64). What a tree's checks need
#     its configure names (missing-packages.txt).
#   cmake -P .ci/presets.cmake releases: the presets whose tree makes a
#     package of the release, one per line: those that, or the nearest
#     preset they inherit that says, set the cache variable KESTRUM_RELEASE
#     on, which the build reads too.
cmake_minimum_required(VERSION 3.25)

# Every configure preset by name, and the visible ones in file order.
function(read_presets file)
    file(READ ${file} json)
    cmake_path(GET file PARENT_PATH dir)
    string(JSON count ERROR_VARIABLE none LENGTH "${json}" include)
    if(NOT none)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON included GET "${json}" include ${i})
            read_presets(${dir}/${included})
        endforeach()
    endif()
    string(JSON count ERROR_VARIABLE none LENGTH "${json}" configurePresets)
    if(none OR count EQUAL 0)
        return()
    endif()
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON preset GET "${json}" configurePresets ${i})
        string(JSON name GET "${preset}" name)
        string(JSON hidden ERROR_VARIABLE none GET "${preset}" hidden)
        if(none OR NOT hidden)
            set_property(GLOBAL APPEND PROPERTY kestrum_presets ${name})
        endif()
        set_property(GLOBAL PROPERTY kestrum_preset_${name} "${preset}")
    endforeach()
endfunction()

# The names that member of preset's JSON holds, as a list: "inherits" may
# be one name or an array of them.
function(names_of preset member var)
    set(${var} "" PARENT_SCOPE)
    string(JSON json ERROR_VARIABLE none GET "${preset}" ${member})
    if(none)
        return()
    endif()
    if(NOT json MATCHES "^\\[")
        set(${var} ${json} PARENT_SCOPE)
        return()
    endif()
    set(names "")
    string(JSON count LENGTH "${json}")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON name GET "${json}" ${i})
            list(APPEND names ${name})
        endforeach()
    endif()
    set(${var} ${names} PARENT_SCOPE)
endfunction()

function(preset_of name var)
    get_property(preset GLOBAL PROPERTY kestrum_preset_${name})
    if(NOT preset)
        message(FATAL_ERROR "presets.cmake: no configure preset '${name}'")
    endif()
    set(${var} "${preset}" PARENT_SCOPE)
endfunction()

function(add_packages name architecture)
    preset_of(${name} preset)
    names_of("${preset}" "vendor;kestrum;packages" packages)
    set_property(GLOBAL APPEND PROPERTY kestrum_packages ${packages})
    string(JSON cross ERROR_VARIABLE none GET "${preset}" vendor kestrum cross-compiler)
    if(NOT none AND cross)
        kestrum_debian_triple(${architecture} triple)
        set_property(GLOBAL APPEND PROPERTY kestrum_packages g++-${triple})
    endif()
    names_of("${preset}" inherits parents)
    foreach(parent IN LISTS parents)
        add_packages(${parent} ${architecture})
    endforeach()
endfunction()

# Whether the preset, or the nearest it inherits that says, is released:
# ON or OFF, or empty where none says.
function(released name var)
    preset_of(${name} preset)
    string(JSON flag ERROR_VARIABLE none GET "${preset}" cacheVariables KESTRUM_RELEASE)
    if(NOT none)
        set(${var} ${flag} PARENT_SCOPE)
        return()
    endif()
    set(${var} "" PARENT_SCOPE)
    names_of("${preset}" inherits parents)
    foreach(parent IN LISTS parents)
        released(${parent} flag)
        if(NOT flag STREQUAL "")
            set(${var} ${flag} PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

cmake_path(GET CMAKE_SCRIPT_MODE_FILE PARENT_PATH ci)
include(${ci}/../cmake/processors.cmake)
read_presets(${ci}/../CMakePresets.json)
get_property(presets GLOBAL PROPERTY kestrum_presets)
if(CMAKE_ARGV3 STREQUAL "presets")
    list(JOIN presets "\n" lines)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
elseif(CMAKE_ARGV3 STREQUAL "releases")
    foreach(name IN LISTS presets)
        released(${name} flag)
        if(flag)
            execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${name})
        endif()
    endforeach()
elseif(CMAKE_ARGV3 STREQUAL "packages")
    math(EXPR last "${CMAKE_ARGC} - 1")
    foreach(i RANGE 4 ${last})
        add_packages(${CMAKE_ARGV${i}} ${CMAKE_ARGV${i}})
    endforeach()
    get_property(packages GLOBAL PROPERTY kestrum_packages)
    list(REMOVE_DUPLICATES packages)
    list(JOIN packages " " packages)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${packages}")
else()
    message(FATAL_ERROR "presets.cmake: presets, releases or packages PRESET...")
endif()
