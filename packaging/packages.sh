#!/usr/bin/env bash
# packages.sh: every package of the build tree KESTRUM_BUILD, made once,
# by one cpack run of every generator it has (CPACK_GENERATOR), into
# KESTRUM_PACKAGES (the tree's packages/), with SOURCE_DATE_EPOCH as
# source_date gives it. It is the package fixture: the package,
# reproducible, oldest and cmd checks read these files, and the release
# ships them once the package check has passed on them (checked.sha256,
# which a new run removes with the files it made).
set -euo pipefail
source "$(dirname "$0")/../tests/lib.sh"
rm -rf "$KESTRUM_PACKAGES"
epoch=$(source_date)
if [[ -n $epoch ]]; then
    export SOURCE_DATE_EPOCH=$epoch
fi
(cd "$KESTRUM_BUILD" && logged "$KESTRUM_CPACK" -B "$KESTRUM_PACKAGES") || abort "cpack failed"
rm -rf "$KESTRUM_PACKAGES/_CPack_Packages"
for file in $KESTRUM_PACKAGE_FILES; do
    [[ -f $KESTRUM_PACKAGES/$file ]] || fail "cpack made no $file"
done
finish "$KESTRUM_PACKAGE_FILES, SOURCE_DATE_EPOCH=${epoch:-unset}"
