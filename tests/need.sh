# Sourced by the check scripts. need TOOL...: skip the check unless every
# tool is installed, saying which one is missing; ctest counts status 77
# as skipped.
need() {
    local tool
    for tool; do
        if ! command -v "$tool" >/dev/null; then
            echo "${0##*/}: skipped: $tool is not installed"
            exit 77
        fi
    done
}
