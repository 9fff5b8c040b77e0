# Sourced by the check scripts: skip the check unless every tool that
# CMake says it needs (KESTRUM_NEEDS, a ;-list, which configure also
# lists where a tool is missing) is installed, saying which one is
# missing; ctest counts status 77 as skipped. With KESTRUM_REQUIRE_CHECKS=1
# (CI sets it) a missing tool fails the check instead, so that nothing
# passes by being skipped.
need() {
    local tool
    for tool; do
        if ! command -v "$tool" >/dev/null; then
            if [[ ${KESTRUM_REQUIRE_CHECKS:-} == 1 ]]; then
                echo "${0##*/}: FAIL: $tool is not installed, and KESTRUM_REQUIRE_CHECKS=1"
                exit 1
            fi
            echo "${0##*/}: skipped: $tool is not installed"
            exit 77
        fi
    done
}
IFS=';' read -r -a kestrum_needs <<<"${KESTRUM_NEEDS:-}"
need "${kestrum_needs[@]}"
