# Sourced by every check script, and by .ci/run for the README's lines.
# What a check gets from it, so that each does these things one way:
#
#   check        the check's name, as ctest knows it (KESTRUM_CHECK)
#   src          the root of the source tree
#   tmp          a folder of the check's own, removed when it exits;
#                HOME and TMPDIR are folders inside it, so that nothing
#                a check runs (cpack, rpmbuild, lintian, wine) writes
#                into the user's
#   fail MSG     says what failed and marks the check failed; it goes on
#   skip MSG     ends the check as skipped (status 77, which ctest counts
#                so), or as failed under KESTRUM_REQUIRE_CHECKS=1, which
#                CI sets, so that nothing passes by being skipped
#   need TOOL... skips, naming each TOOL missing, unless all are installed;
#                a TOOL that is an absolute path is a file the check reads.
#                What the check's line lists (KESTRUM_NEEDS, a ;-list, which
#                configure also names where a tool is missing) is needed at
#                once
#   finish MSG   says "ok: MSG" unless something failed, and exits
#   abort MSG    says what failed and ends the check as failed
#   capture CMD  runs CMD, standard input closed, and keeps what became of
#                it: its status in status, its standard output in out and
#                its standard error in err, each as $(...) keeps it (the
#                last line feeds dropped). It returns 0 whatever CMD's
#                status; a function that calls it makes the three local
#   logged CMD   runs CMD with its output kept; if it fails, prints the
#                command and the last lines it wrote, and returns its status
#   build_tree DIR [CONFIGURE...] [-- CTEST...]   the build tree DIR:
#                configured (cmake -B DIR CONFIGURE...) where CONFIGURE is
#                given, built, and tested (ctest --test-dir DIR CTEST...)
#                where -- is; it stops at the first step that fails and
#                returns its status. It runs KESTRUM_CMAKE where that is
#                set (a check's tree's own cmake), else cmake
#   on_terminal CMD   what a terminal running CMD is sent: script(1)'s
#                pseudo-terminal, standard input closed
#   outcomes     the six outcomes' names, one a line, from the table of
#                them below: small, large, depth8, short, missing, usage
#   outcome_file NAME    the file the outcome probes, empty for the usage
#   outcome_status NAME  kestrum's status for it
#   outcome_stream NAME  the stream of its one line: out or err
#   outcome_line NAME [FILE]  the line, naming FILE in place of its file
#   fixtures DIR the image of each outcome, made in DIR: small.tga (16 x
#                16) and large.tga (64 x 48) are the samples, depth8.tga
#                a 16 x 16 header of depth 8, short.tga the small one's
#                first 17 bytes
#   small_verdict NAME   outcome_line small NAME
#   worktree DIR the work tree as it stands, in a clone at DIR: its history
#                and every file tracked or new and not ignored, changed
#                or not; a tree that is no git checkout is copied whole
#   readme_block_after TEXT  the first fenced block after the line TEXT
#   readme_command TITLE   the command after the comment line that
#                starts "# TITLE"
#   readme_sample RUN...   the README's first command ("build, then probe
#                the sample image"), run as RUN... COMMAND: succeeds where
#                its last line is the sample's verdict and its status 1,
#                saying so; else fails, with its status and last lines. Its
#                output is kept in readme_output
#   source_date  SOURCE_DATE_EPOCH, else the last commit's time: what
#                every package is made with; nothing where neither is
#   packages_made   the packages of the tree, as its package fixture made
#                them (packaging/packages.sh): packages is their folder
#                (KESTRUM_PACKAGES), KESTRUM_PACKAGE_FILES their names;
#                where the fixture skipped, naming what it lacks, the
#                check skips too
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
        if [[ $tool == /* ]]; then
            [[ -e $tool ]] || missing+=("$tool")
        else
            command -v "$tool" >/dev/null || missing+=("$tool")
        fi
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

capture() {
    local err_file
    err_file=$(mktemp -p "${tmp:-${TMPDIR:-/tmp}}" err.XXXXXX)
    status=0
    out=$("$@" 2>"$err_file" </dev/null) || status=$?
    err=$(<"$err_file")
    rm -f "$err_file"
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

build_tree() {
    local dir=$1 cmake=${KESTRUM_CMAKE:-cmake} configure=() tests=() testing=0 arg
    shift
    for arg; do
        if ((testing)); then
            tests+=("$arg")
        elif [[ $arg == -- ]]; then
            testing=1
        else
            configure+=("$arg")
        fi
    done
    if ((${#configure[@]})); then
        "$cmake" -B "$dir" "${configure[@]}" || return
    fi
    "$cmake" --build "$dir" || return
    if ((testing)); then
        ctest --test-dir "$dir" "${tests[@]}" || return
    fi
}

on_terminal() {
    need script
    script -qec "$(printf '%q ' "$@")" /dev/null </dev/null
}

# The six outcomes, one a line: the name; the image's bytes (a sample, or
# printf's escapes), or - for none; the file it is made as, or - for no
# argument at all; kestrum's status; the stream of its line; and the line,
# a printf format where %s is the file.
kestrum_outcomes=$(
    cat <<'EOF'
small   samples/small.tga                                                                 small.tga  1 out %s is small tgafile (16,16)
large   samples/large.tga                                                                 large.tga  0 out %s is not small tgafile (64,48)
depth8  \x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\x00\x10\x00\x08\x00 depth8.tga 2 err Wrong bitdepth (    8) : %s
short   \x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\x00\x10\x00\x18     short.tga  0 err KESTRUM: error reading from %s
missing -                                                                         gone.tga   0 err KESTRUM: Can't open %s for reading
usage   -                                                                         -          2 err KESTRUM: usage kestrum filename\nReturns 1 if small (32x32 or less), else returns 0
EOF
)

outcomes() {
    awk '{ print $1 }' <<<"$kestrum_outcomes"
}

# outcome_field NAME N: the Nth column of the outcome's row; the last, the
# line, holds blanks.
outcome_field() {
    awk -v name="$1" -v n="$2" '$1 == name {
        if (n < 6) { print $n; exit }
        for (i = 1; i < 6; i++) sub(/^[^ ]+ +/, "")
        print; exit }' <<<"$kestrum_outcomes"
}

outcome_file() {
    local file
    file=$(outcome_field "$1" 3)
    [[ $file == - ]] || echo "$file"
}

outcome_status() {
    outcome_field "$1" 4
}

outcome_stream() {
    outcome_field "$1" 5
}

outcome_line() {
    # shellcheck disable=SC2059 # the table's line is a format
    printf "$(outcome_field "$1" 6)" "${2:-$(outcome_file "$1")}"
}

fixtures() {
    local name bytes
    for name in $(outcomes); do
        bytes=$(outcome_field "$name" 2)
        case $bytes in
        -) ;;
        samples/*) cp "$src/$bytes" "$1/$(outcome_file "$name")" ;;
        # shellcheck disable=SC2059 # the bytes are printf's escapes
        *) printf "$bytes" >"$1/$(outcome_file "$name")" ;;
        esac
    done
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
    outcome_line small "$1"
}

readme_block_after() {
    awk -v line="$1" '$0 == line { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next } inside' "$src/README.md"
}

readme_command() {
    awk -v title="# $1" 'index($0, title) == 1 { getline; print; exit }' "$src/README.md"
}

readme_sample() {
    local command status=0 verdict
    command=$(readme_command "build, then probe the sample image")
    verdict=$(small_verdict samples/small.tga)
    readme_output=$("$@" "$command" 2>&1) || status=$?
    # A Windows kestrum ends its line with CR LF.
    if [[ $(tail -n 1 <<<"$readme_output" | tr -d '\r') == "$verdict" && $status -eq 1 ]]; then
        echo "$check: the README's first command: $verdict (status 1)"
        return 0
    fi
    fail "the README's first command ended with status $status, not the sample's verdict and 1:"
    echo "  $command"
    tail -n 30 <<<"$readme_output" | sed 's/^/  | /'
    return 1
}

source_date() {
    if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
        echo "$SOURCE_DATE_EPOCH"
    else
        git -C "$src" log -1 --format=%ct 2>/dev/null || true
    fi
}

packages_made() {
    local file
    packages=$KESTRUM_PACKAGES
    for file in $KESTRUM_PACKAGE_FILES; do
        [[ -f $packages/$file ]] || skip "the package fixture made no $file: the packages check says why"
    done
}

if [[ ${KESTRUM_LIB:-} != functions ]]; then
    tmp=$(mktemp -d)
    trap 'rm -rf --one-file-system "$tmp"' EXIT
    export HOME=$tmp/home TMPDIR=$tmp/tmp
    mkdir -p "$HOME" "$TMPDIR"
    IFS=';' read -r -a kestrum_needs <<<"${KESTRUM_NEEDS:-}"
    need "${kestrum_needs[@]}"
fi
