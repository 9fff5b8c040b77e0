# Sourced by the checks that run in a Debian system of their own (after
# lib.sh): a base system made once by debootstrap and kept, a copy of it
# for each check to change, and commands run inside it as root or as a
# user. Making and entering one needs root.
#
#   debian_root SUITE [PACKAGE...]   a fresh copy, in tmp, of a base system of
#       SUITE (bullseye, bookworm, trixie): debootstrap --variant=minbase,
#       with PACKAGEs included, from the archive this machine's apt uses,
#       its package lists fetched, as an installed Debian has them. The
#       base is kept in KESTRUM_DEBIAN_CACHE (CI keeps one for every run,
#       as it keeps its compiler cache), else in debian_default (the
#       check's build tree) and made again after a week. Sets root to the
#       copy's path; dpkg syncs nothing there.
#   in_root ROOT [--user NAME] COMMAND [ARG...]   runs the shell COMMAND
#       there, in the home folder, with ARGs as its "$@", as root or as
#       NAME, with a plain environment, for at most
#       KESTRUM_ROOT_SECONDS (1,200). /proc and /dev are mounted in a
#       mount namespace of the command's own, so they go with it on every
#       path, a failure, a timeout or a kill.
#   apt_in_root ROOT COMMAND   the apt COMMAND there as root, its output
#       kept (logged), with the packages apt fetches kept beside the base
#       system for every run, mounted over apt's own cache one check at a
#       time, since apt locks it; where it fails, as on package lists gone
#       stale, tried once more after apt-get update.
#   add_user ROOT NAME   a user whose home is private (mode 0700), as
#       Debian's adduser makes it with DIR_MODE=0700.

debian_cache=${KESTRUM_DEBIAN_CACHE:-${debian_default:-${tmp:-}/debian}}

debian_root() {
    local suite=$1 name base mirror=() include=()
    shift
    name=$suite
    if (($#)); then
        name+=+$(IFS=+ && echo "$*")
        include=("--include=$(IFS=, && echo "$*")")
    fi
    base=$debian_cache/$name
    [[ $(id -u) -eq 0 ]] || skip "making and entering a Debian root needs root"
    mkdir -p "$debian_cache"
    # The archive this machine's apt uses, where its sources say; else
    # debootstrap's own default.
    mapfile -t mirror < <(sed -n 's/^URIs: *//p; s/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' \
        /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | grep -v security | head -n 1)
    (
        flock 9
        if [[ -e $base/.made && -z $(find "$base/.made" -mtime +7) ]]; then
            exit 0
        fi
        rm -rf --one-file-system "$base" "$base.new"
        echo "$check: making a Debian $suite base system in $base (about 250 MB, once a week)" >&2
        logged debootstrap --variant=minbase "${include[@]}" "$suite" "$base.new" "${mirror[@]}" >&2 ||
            skip "debootstrap could not make a Debian $suite system from Debian's archive"
        # As a person answers apt's question at the prompt.
        echo 'APT::Get::Assume-Yes "true";' >"$base.new/etc/apt/apt.conf.d/90yes"
        cp /etc/resolv.conf "$base.new/etc/resolv.conf"
        logged in_root "$base.new" "apt-get update" >&2 ||
            skip "apt-get update failed in the Debian $suite system"
        touch "$base.new/.made"
        mv "$base.new" "$base"
    ) 9>"$debian_cache/$name.lock" || exit
    root=$tmp/$name
    cp -a "$base" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # The copy goes when the check ends, so dpkg need not sync every file
    # it writes there: a third off each install.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/kestrum-unsafe-io"
    mkdir -p "$debian_cache/$suite-archives/partial"
    echo "$debian_cache/$suite-archives" >"$root/.archives"
}

apt_in_root() {
    local archives
    archives=$(cat "$1/.archives")
    (
        flock 8
        export KESTRUM_DEBIAN_ARCHIVES=$archives
        logged in_root "$1" "$2" && exit
        echo "$check: once more, after apt-get update"
        logged in_root "$1" "apt-get update && $2"
    ) 8>"$archives.lock"
}

in_root() {
    local root=$1 user=() home=/root archives=${KESTRUM_DEBIAN_ARCHIVES:-}
    shift
    if [[ $1 == --user ]]; then
        user=(--userspec="$2:$2")
        home=/home/$2
        shift 2
    fi
    timeout --kill-after=10 "${KESTRUM_ROOT_SECONDS:-1200}" \
        unshare --mount --propagation private -- bash -c '
            set -e
            root=$1 archives=$2
            shift 2
            mount -t proc proc "$root/proc"
            mount --rbind /dev "$root/dev"
            [[ -z $archives ]] || mount --bind "$archives" "$root/var/cache/apt/archives"
            exec chroot "$@"' \
        bash "$root" "$archives" "${user[@]}" "$root" /usr/bin/env -i HOME="$home" LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
        ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL} \
        /bin/bash -c "cd ~ && $1" bash "${@:2}"
}

add_user() {
    in_root "$1" "useradd --create-home --user-group --shell /bin/bash $2 && chmod 0700 /home/$2"
}
