# cmake -DIN=FILE -DOUT=FILE [-DBLOCK=LANG] -P crlf.cmake: copy a text file
# with CR LF line ends, as Windows editors and cmd expect; with BLOCK, only
# the first Markdown code block of that language in it, such as README.md's
# batch file.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
if(BLOCK)
    string(FIND "${text}" "\n```${BLOCK}\n" start)
    if(start LESS 0)
        message(FATAL_ERROR "crlf.cmake: no ```${BLOCK} block in ${IN}")
    endif()
    string(LENGTH "\n```${BLOCK}\n" skip)
    math(EXPR start "${start} + ${skip}")
    string(SUBSTRING "${text}" ${start} -1 text)
    string(FIND "${text}" "\n```\n" end)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" 0 ${end} text)
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
