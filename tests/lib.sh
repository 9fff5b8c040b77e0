# Sourced by every check script, and by .ci/run for the README's lines.
# What a check gets from it, so that each does these things one way:
#
#   check        the check's name, as ctest knows it (KESTRUM_CHECK)
#   src          the root of the source tree
#   tmp          a folder of the check's own, removed when it exits;
#                HOME and TMPDIR are folders inside it, so that nothing
#                a check runs (cpack, rpmbuild, lintian, wine) writes
#                into the user's
#   at_exit CMD  one more command to run at exit, before tmp goes
#   fail MSG     says what failed and marks the check failed; it goes on
#   skip MSG     ends the check as skipped (status 77, which ctest counts
#                so), or as failed under KESTRUM_REQUIRE_CHECKS=1, which
#                CI sets, so that nothing passes by being skipped
#   need TOOL... skips, naming each TOOL missing, unless all are installed;
#                what CMake lists
#                for the check (KESTRUM_NEEDS, a ;-list, which configure
#                also names where a tool is missing) is needed at once
#   finish MSG   says "ok: MSG" unless something failed, and exits
#   abort MSG    says what failed and ends the check as failed
#   logged CMD   runs CMD with its output kept; if it fails, prints the
#                command and the last lines it wrote, and returns its status
#   on_terminal CMD   what a terminal running CMD is sent: script(1)'s
#                pseudo-terminal, standard input closed
#   fixtures DIR the project's image of each outcome: small.tga (16 x 16),
#                large.tga (64 x 48), depth8.tga and short.tga (17 bytes)
#   small_verdict NAME   the line the small sample gives, named NAME
#   worktree DIR the work tree as it stands, in a clone at DIR: its history
#                and every file tracked or new and not ignored, changed
#                or not; a tree that is no git checkout is copied whole
#   readme_block LANG N    the Nth fenced LANG block of the README
#   readme_block_after TEXT  the first fenced block after the line TEXT
#   readme_command TITLE   the command after the comment line that
#                starts "# TITLE"
#   source_date  SOURCE_DATE_EPOCH, else the last commit's time: what
#                every package is made with; nothing where neither is
#   packages_made   the packages of the tree, as its package fixture made
#                them (packaging/packages.sh): packages is their folder
#                (KESTRUM_PACKAGES), KESTRUM_PACKAGE_FILES their names;
#                those CMake left out for want of a tool
#                (KESTRUM_PACKAGES_LEFT_OUT) are named, which fails the
#                check under KESTRUM_REQUIRE_CHECKS=1, and where none was
#                made the check skips
#
# With KESTRUM_LIB=functions only the functions are defined: no folder,
# no trap and no tools needed, for a caller that is not a check.

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
check=${KESTRUM_CHECK:-$(basename "$0" .sh)}
failed=0

fail() {
    echo "$check: FAIL: $*"
    failed=1
}

skip() {
    if [[ ${KESTRUM_REQUIRE_CHECKS:-} == 1 ]]; then
        echo "$check: FAIL: $*, and KESTRUM_REQUIRE_CHECKS=1"
        exit 1
    fi
    echo "$check: skipped: $*"
    exit 77
}

need() {
    local tool missing=()
    for tool; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) || skip "not installed: ${missing[*]}"
}

finish() {
    [[ $failed -ne 0 ]] || echo "$check: ok: $*"
    exit $failed
}

abort() {
    fail "$@"
    finish
}

logged() {
    local log status=0
    log=$(mktemp -p "${tmp:-${TMPDIR:-/tmp}}" log.XXXXXX)
    "$@" >"$log" 2>&1 || status=$?
    if ((status != 0)); then
        echo "$check: this step failed with status $status:"
        echo "  $(printf '%q ' "$@")"
        echo "  and the last lines it wrote:"
        tail -n 30 "$log" | sed 's/^/  | /'
    fi
    rm -f "$log"
    return $status
}

on_terminal() {
    need script
    script -qec "$(printf '%q ' "$@")" /dev/null </dev/null
}

fixtures() {
    cp "$src/samples/small.tga" "$src/samples/large.tga" "$1"
    cp "$src/fuzz/corpus/depth8_16" "$1/depth8.tga"
    head -c 17 "$src/samples/small.tga" >"$1/short.tga"
}

worktree() {
    if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        cp -a "$src/." "$1"
        return
    fi
    git clone -q --no-hardlinks "$src" "$1"
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d "" f; do if [[ -e $f ]]; then cp --parents -a "$f" "$1"; fi; done)
}

small_verdict() {
    printf '%s is small tgafile (16,16)' "$1"
}

readme_block() {
    awk -v lang="$1" -v n="$2" '$0 == "```" lang { k++; next } /^```$/ { if (k == n) exit } k == n' \
        "$src/README.md"
}

readme_block_after() {
    awk -v line="$1" '$0 == line { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next } inside' "$src/README.md"
}

readme_command() {
    awk -v title="# $1" 'index($0, title) == 1 { getline; print; exit }' "$src/README.md"
}

source_date() {
    if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
        echo "$SOURCE_DATE_EPOCH"
    else
        git -C "$src" log -1 --format=%ct 2>/dev/null || true
    fi
}

packages_made() {
    local left_out=${KESTRUM_PACKAGES_LEFT_OUT:-} file
    packages=$KESTRUM_PACKAGES
    [[ -n ${KESTRUM_PACKAGE_FILES:-} ]] || skip "no package can be made here: $left_out"
    if [[ -n $left_out ]]; then
        [[ ${KESTRUM_REQUIRE_CHECKS:-} != 1 ]] || fail "left out, and KESTRUM_REQUIRE_CHECKS=1: $left_out"
        echo "$check: left out: $left_out"
    fi
    for file in $KESTRUM_PACKAGE_FILES; do
        [[ -f $packages/$file ]] || abort "the package fixture made no $file"
    done
}

if [[ ${KESTRUM_LIB:-} != functions ]]; then
    tmp=$(mktemp -d)
    kestrum_at_exit=()
    at_exit() { kestrum_at_exit+=("$*"); }
    kestrum_exit() {
        local command
        for command in "${kestrum_at_exit[@]}"; do eval "$command" || true; done
        rm -rf --one-file-system "$tmp"
    }
    trap kestrum_exit EXIT
    export HOME=$tmp/home TMPDIR=$tmp/tmp
    mkdir -p "$HOME" "$TMPDIR"
    IFS=';' read -r -a kestrum_needs <<<"${KESTRUM_NEEDS:-}"
    need "${kestrum_needs[@]}"
fi
