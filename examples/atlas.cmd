@echo off
rem atlas.cmd FILE: sort one image by the status kestrum gives it;
rem kestrum's own line names the file, escaped where a console shows it.
rem Ends 0 when kestrum gave its answer, whatever it was, 1 when kestrum
rem did not run, and 2 on a wrong argument count, as atlas.sh does.
setlocal
if [%1] == [] goto usage
if not [%2] == [] goto usage
kestrum "%~1"
set status=%ERRORLEVEL%
if %status% == 1 (
    echo atlas.cmd: small, pack it into the atlas
) else if %status% == 0 (
    echo atlas.cmd: large or unreadable
) else if %status% == 2 (
    echo atlas.cmd: refused, depth below 24
) else (
    echo atlas.cmd: not probed: kestrum did not run, status %status%
    exit /b 1
)
exit /b 0
:usage
echo usage: atlas.cmd FILE 1>&2
exit /b 2
