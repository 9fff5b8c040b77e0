# Run by CPack on the files it is about to package: with SOURCE_DATE_EPOCH
# set, every one of them takes that time. rpmbuild only brings newer times
# down to it, so a file installed from the work tree as it was checked out
# (a text last changed before the last commit) kept a time of its own,
# and the .rpm depended on the checkout.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    file(GLOB_RECURSE paths LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
    if(paths)
        execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${paths}
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
