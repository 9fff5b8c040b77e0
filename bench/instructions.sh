# Sourced by bench/run.sh and tests/cost.sh. instructions CMD...: the
# instructions the whole process executes, counted by callgrind, which
# gives the same count however busy the machine is. The command's own
# status (kestrum's 1 for small) is no failure.
instructions() {
    { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'; } || true
}
