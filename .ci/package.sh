#!/usr/bin/env bash
# Makes the Debian packages (the programs and their -dbgsym package) from a clean build of
# the programs alone and checks them: lintian, failing on any error, warning or pedantic
# remark; the protections of every packaged program, read back with readelf
# (tests/hardening/checkHardening.sh) and with hardening-check; and that the build is
# reproducible: two more builds of the same tree, copied to two other folders and made one
# after the other, give byte-identical packages. Prints the packages' paths at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/installMissing.sh dpkg-dev lintian groff-base binutils
# hardening-check alone is wanted from devscripts, not what devscripts recommends.
bash .ci/installMissing.sh --no-install-recommends devscripts

echo "== package: configure, build, make the Debian packages"
rm -rf build/package
cmake --workflow --preset package

deb=$(ls build/package/*.deb)
dbgsym=$(ls build/package/*-dbgsym_*.ddeb)
echo "== lintian $deb $dbgsym"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
dpkg-deb --info "$dbgsym"
# --pedantic too: the packages are small enough to keep clean of every remark.
lintian --pedantic --fail-on error,warning,pedantic --display-info "$deb" "$dbgsym"

echo "== protections of the packaged programs"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
bash tests/hardening/checkHardening.sh "$scratch"/root/usr/bin/*
# Every line but control-flow protection, whose property note cannot appear while the
# toolchain's start files and static runtime lack it, and fortification: hardening-check finds
# it only where a program makes a call whose buffer size the compiler knows, and some of the
# programs make none. That every source is compiled fortified is read from the build instead.
hardening-check --nocfprotection --nofortify "$scratch"/root/usr/bin/*
unfortified=$(grep '"command"' build/package/compile_commands.json | grep -vc -- '-D_FORTIFY_SOURCE=' || true)
[ "$unfortified" -eq 0 ] || { echo "$unfortified sources compiled without _FORTIFY_SOURCE" >&2; exit 1; }

echo "== reproducible: the same packages from two other folders, made at other times"
for copy in first second/copy; do
  mkdir -p "$scratch/$copy"
  tar --exclude=./build --exclude=./.git -cf - . | tar -xmf - -C "$scratch/$copy"
  (cd "$scratch/$copy" && cmake --workflow --preset package >"$scratch/build.log" 2>&1) ||
    { cat "$scratch/build.log"; exit 1; }
done
for package in "$deb" "$dbgsym"; do
  name=$(basename "$package")
  for copy in first second/copy; do
    cmp "$package" "$scratch/$copy/build/package/$name" ||
      { echo "$name from $scratch/$copy differs from $package" >&2; exit 1; }
  done
  echo "$name: identical from three folders"
done
echo "package: $deb $dbgsym"
