#!/usr/bin/env bash
# bench/run.sh: what one probe costs, kestrum against the floor and its peers.
#
# Builds kestrum in Release (dynamic and static), then prints instructions
# per probe (callgrind: repeatable on a busy machine), median wall time per
# probe (hyperfine, many runs, all commands in one session so that the
# ratios compare like with like) and files per second over a tree of 10,000
# headers. A benchmark, not a test: it asserts nothing about time, and its
# figures are the machine's, so none are kept; the cost check's are in
# bench/README.md.
#
#   bash bench/run.sh            # RUNS=2000 probes per command by default
#   RUNS=500 bash bench/run.sh   # quicker, noisier
set -euo pipefail
cd "$(dirname "$0")/.."
KESTRUM_LIB=functions source tests/lib.sh
check=bench
runs=${RUNS:-2000}
files=10000

for tool in hyperfine valgrind; do
    if ! command -v $tool >/dev/null; then
        echo "bench: needs $tool (on Debian: apt-get install hyperfine valgrind)" >&2
        exit 1
    fi
done

echo "building (Release, dynamic and static)..." >&2
logged build_tree build-bench -S . -DCMAKE_BUILD_TYPE=Release -DKESTRUM_TESTS=OFF
logged build_tree build-bench-static -S . -DCMAKE_BUILD_TYPE=Release -DKESTRUM_TESTS=OFF -DKESTRUM_STATIC=ON

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
image=$work/small.tga
cp samples/small.tga "$image"

names=(kestrum "kestrum static" /bin/true)
cmds=("build-bench/kestrum $image" "build-bench-static/kestrum $image" "/bin/true")
if command -v file >/dev/null; then
    names+=(file)
    cmds+=("$(command -v file) $image")
fi
if command -v identify >/dev/null; then
    names+=("identify -ping")
    cmds+=("$(command -v identify) -ping $image")
fi

source bench/instructions.sh

echo "callgrind..." >&2
declare -a ir
for i in "${!cmds[@]}"; do
    # shellcheck disable=SC2086 # the commands are word lists
    ir[i]=$(instructions ${cmds[i]})
done

echo "hyperfine, $runs runs each..." >&2
csv=$work/probe.csv
hyperfine -N --warmup 100 --runs "$runs" --ignore-failure --export-csv "$csv" \
    "${cmds[@]}" >/dev/null 2>&1
# hyperfine's CSV: command,mean,stddev,median,... in seconds, in the order given.
mapfile -t median < <(tail -n +2 "$csv" | cut -d, -f4)

echo
echo "One probe of $(basename "$image") ($(nproc) cores, $(uname -sr)):"
echo
printf '| %-16s | %14s | %10s | %16s | %10s |\n' command instructions "× kestrum" "median wall (µs)" "× kestrum"
printf '|%s|%s|%s|%s|%s|\n' ------------------ ---------------: -----------: ------------------: -----------:
for i in "${!cmds[@]}"; do
    awk -v n="${names[i]}" -v ir="${ir[i]}" -v ir0="${ir[0]}" -v t="${median[i]}" -v t0="${median[0]}" \
        'BEGIN { printf "| %-16s | %14d | %10.2f | %16.0f | %10.2f |\n", n, ir, ir / ir0, t * 1e6, t / t0 }'
done

echo
echo "making $files header files..." >&2
tree=$work/tree
mkdir -p "$tree"
for d in $(seq 0 99); do
    mkdir -p "$tree/$d"
    for f in $(seq 0 99); do
        cp "$image" "$tree/$d/$f.tga"
    done
done
bin=$(realpath build-bench/kestrum)
tcsv=$work/tree.csv
hyperfine --warmup 1 --runs 5 --ignore-failure --export-csv "$tcsv" \
    -n "find -exec" "find $tree -name '*.tga' -exec $bin {} \\; >/dev/null" \
    -n "xargs -P$(nproc) -n1" "find $tree -name '*.tga' -print0 | xargs -0 -P$(nproc) -n1 $bin >/dev/null" \
    -n "xargs -P$(nproc) -n1 (true)" "find $tree -name '*.tga' -print0 | xargs -0 -P$(nproc) -n1 /bin/true" \
    >/dev/null 2>&1
echo "Probing $files files (median of 5 runs):"
echo
printf '| %-24s | %12s |\n' "how" "files/s"
printf '|%s|%s|\n' -------------------------- -------------:
tail -n +2 "$tcsv" | while IFS=, read -r name _ _ med _; do
    awk -v n="$name" -v m="$med" -v f="$files" 'BEGIN { printf "| %-24s | %12.0f |\n", n, f / m }'
done
