#!/usr/bin/env bash
# Makes the Debian package of the game from the build in build/ (or $BUILD_DIR), building only what
# is not built yet, and checks it: lintian must find no error, and the menu entry and the AppStream
# metadata it installs must pass their validators. The package is left in <build dir>/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --package-tools
dir="${BUILD_DIR:-build}"
if [ ! -f "$dir/CMakeCache.txt" ]; then ./scripts/build.sh; fi

cached() { sed -n "s/^$1:[A-Z]*=//p" "$dir/CMakeCache.txt"; }
type=$(cached CMAKE_BUILD_TYPE)
case "$type" in
  Release | RelWithDebInfo | MinSizeRel) ;;
  *) echo "error: $dir is a \"$type\" build; package an optimised one (Release)" >&2; exit 1 ;;
esac
if [ "$(cached PINFALL_SANITIZE)" = ON ]; then
  echo "error: $dir is built with the sanitizers; package a build without them" >&2
  exit 1
fi

cmake --build "$dir" -j "$(nproc)"
rm -f "$dir"/package/pinfall_*.deb
(cd "$dir" && cpack -G DEB)
debs=("$dir"/package/pinfall_*.deb)
deb=${debs[0]}

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
status=0
lintian --fail-on error "$deb" >"$unpacked/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$unpacked/lintian.txt" || true
if [ "$status" -ne 0 ]; then
  echo "error: lintian found errors in $deb" >&2
  exit 1
fi
echo "package: $deb (from a $type build)"
