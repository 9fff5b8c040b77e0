# cmake -DIN=FILE -DOUT=FILE -P crlf.cmake: copy a text file with CR LF
# line ends, as Windows editors and cmd expect.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
