#!/usr/bin/env bash
# Makes the Debian packages (the programs and their -dbgsym package) with
# `dpkg-buildpackage -us -uc -b` from a copy of the tree, and checks them:
# - lintian on the .changes, failing on any error, warning or pedantic remark;
# - the flags dpkg-buildflags gives reach every compile and link line of the build;
# - no file of the package is a path that another Debian package ships (the packages
#   installed here, and the archive's packages named like one of the programs);
# - installed with apt-get: the protections of every installed program, read back with
#   readelf (tests/hardening/checkHardening.sh) and with hardening-check; the autopkgtest
#   (debian/tests) against the installed package; then the package removed again;
# - reproducible: a second build from another folder, at another time, with another umask
#   and time zone, gives byte-identical packages.
# The packages are left in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/installMissing.sh dpkg-dev debhelper lintian autopkgtest binutils cmake g++ make \
  libgtest-dev groff-base
# hardening-check alone is wanted from devscripts, not what devscripts recommends.
bash .ci/installMissing.sh --no-install-recommends devscripts

out=build/package
rm -rf "$out"
mkdir -p "$out"
scratch=$(mktemp -d)
installed=()
cleanUp() {
  if [ ${#installed[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${installed[@]}" >/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanUp EXIT
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

# copyTree <folder>: the tree as a fresh clone has it, without builds, files made now.
copyTree() {
  mkdir -p "$1"
  tar --exclude=./build --exclude=./.git -cf - . | tar -xmf - -C "$1"
}
# buildPackages <folder>: dpkg-buildpackage in <folder>/consoleprograms, its log beside it.
buildPackages() {
  copyTree "$1/consoleprograms"
  (cd "$1/consoleprograms" && dpkg-buildpackage -us -uc -b -j"$jobs") >"$1/build.log" 2>&1 ||
    { cat "$1/build.log"; echo "dpkg-buildpackage failed in $1" >&2; exit 1; }
}

echo "== dpkg-buildpackage"
first=$scratch/first
buildPackages "$first"
changes=$(ls "$first"/*.changes)
deb=$(ls "$first"/consoleprograms_*.deb)
dbgsym=$(ls "$first"/consoleprograms-dbgsym_*.deb)
cp "$changes" "$first"/*.buildinfo "$deb" "$dbgsym" "$out"/
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
dpkg-deb --info "$dbgsym"

echo "== lintian $(basename "$changes")"
# --pedantic too: the packages are small enough to keep clean of every remark.
lintian --pedantic --fail-on error,warning,pedantic --display-info "$changes"

echo "== the distribution's flags on every compile and link line"
# The build log holds every command (dh makes the build verbose); compile_commands.json
# holds every compile, so a compile the log's pattern missed shows as a count that differs.
buildDir=$(ls -d "$first"/consoleprograms/obj-*)
# The flags as dpkg-buildflags gives them to a build in that folder (not exported here: the
# next build would take them as a packager's own).
buildFlags() {
  (cd "$first/consoleprograms" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1")
}
compileFlags="$(buildFlags CXXFLAGS) $(buildFlags CPPFLAGS)"
linkFlags=$(buildFlags LDFLAGS)
compiles=$(grep -E '^(cd [^ ]+ && )?/usr/bin/(c|g)\+\+ .* -c ' "$first/build.log" || true)
links=$(grep -E '^(cd [^ ]+ && )?/usr/bin/(c|g)\+\+ ' "$first/build.log" | grep -v -- ' -c ' || true)
compileCount=$(grep -c . <<<"$compiles" || true)
linkCount=$(grep -c . <<<"$links" || true)
listed=$(grep -c '"command"' "$buildDir/compile_commands.json" || true)
[ "$compileCount" -eq "$listed" ] && [ "$compileCount" -gt 0 ] ||
  { echo "$compileCount compile lines in the log, $listed in compile_commands.json" >&2; exit 1; }
[ "$linkCount" -ge 6 ] || { echo "only $linkCount link lines in the log" >&2; exit 1; }
missingFlags() {  # missingFlags <lines> <flags...>: each line that lacks one of the flags
  local lines=$1 flag
  shift
  for flag in "$@"; do
    grep -vF -- " $flag " <<<"$lines" | sed "s|^|lacks $flag: |" | cut -c1-240 || true
  done
}
# shellcheck disable=SC2086 # the flags are words
problems=$(missingFlags "$compiles" $compileFlags; missingFlags "$links" $linkFlags)
# Warnings stay warnings in a distribution's build: a newer compiler must not fail it.
problems+=$(grep -E -- ' -Werror( |$)' <<<"$compiles" | sed 's|^|warnings as errors: |' || true)
[ -z "$problems" ] || { echo "$problems" >&2; exit 1; }
echo "$compileCount compiles with $compileFlags; $linkCount links with $linkFlags"

echo "== no path that another Debian package ships"
# Every path of the other packages installed here, and of the archive's packages named like
# one of the programs (as built or as installed), downloaded for their file lists only.
ownPackages=$(dpkg-deb -f "$deb" Package; dpkg-deb -f "$dbgsym" Package)
mkdir "$scratch/lists" "$scratch/archive"
# apt downloads as its own user where that user can write.
if id _apt >/dev/null 2>&1; then
  chmod a+x "$scratch"
  chown _apt "$scratch/archive"
fi
for list in /var/lib/dpkg/info/*.list; do
  package=$(basename "$list" .list)
  grep -qxF "${package%%:*}" <<<"$ownPackages" || cp "$list" "$scratch/lists/"
done
# Debian's numconv is the one clash known; without the archive's package lists the check below
# would pass without having looked.
apt-cache show numconv >/dev/null 2>&1 || apt-get update -q >/dev/null
apt-cache show numconv >/dev/null 2>&1 ||
  { echo "apt knows no package numconv: the archive's file lists cannot be checked" >&2; exit 1; }
names=$(printf '%s\n' textitems itemlife xortable numecho numconv yesno;
        dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./usr/bin/||p' | grep .)
for name in $(sort -u <<<"$names"); do
  if apt-cache show "$name" >/dev/null 2>&1 && ! grep -qxF "$name" <<<"$ownPackages"; then
    (cd "$scratch/archive" && apt-get download -q "$name" >/dev/null)
    fetched=$(ls "$scratch/archive/${name}"_*.deb)
    dpkg-deb --fsys-tarfile "$fetched" | tar -t | sed 's|^\.||' >"$scratch/lists/archive-$name.list"
    echo "the archive's $name: $(grep -c . "$scratch/lists/archive-$name.list") paths"
  fi
done
for package in "$deb" "$dbgsym"; do
  dpkg-deb --fsys-tarfile "$package" | tar -t | sed 's|^\.||' >"$scratch/own.list"
  bash tests/package/sharedPaths.sh "$scratch/own.list" "$scratch"/lists/*.list
done

echo "== installed: protections, autopkgtest"
mapfile -t installed <<<"$ownPackages"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$(realpath "$deb")" "$(realpath "$dbgsym")"
programs=$(dpkg -L consoleprograms | grep '^/usr/bin/.')
# shellcheck disable=SC2086 # one path a line, no blanks
bash tests/hardening/checkHardening.sh $programs
# Two of hardening-check's tests cannot pass on these programs, whatever the build does:
# its fortify test looks for calls to the C library's checked functions (__memcpy_chk ...),
# which the compiler makes only where it knows a buffer's size, and most programs make no
# such call (that every source is compiled with _FORTIFY_SOURCE is read from the build above
# instead); its control-flow test wants the property note for IBT and shadow stacks, which
# the linker writes only when every object linked has it, and the C library's start files
# (Scrt1.o, crti.o, crtn.o) lack it.
# shellcheck disable=SC2086
hardening-check --nofortify --nocfprotection $programs
tests=$scratch/autopkgtest-tree
copyTree "$tests"
autopkgtest --no-built-binaries --env=CTEST_PARALLEL_LEVEL="$jobs" --output-dir "$scratch/autopkgtest" \
  "$tests" -- null
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${installed[@]}"
installed=()

echo "== reproducible: the same packages from another folder, at another time"
second=$scratch/second/deeper
(umask 0002 && TZ=Pacific/Kiritimati buildPackages "$second")
for package in "$deb" "$dbgsym"; do
  name=$(basename "$package")
  if ! cmp "$package" "$second/$name"; then
    # What differs: the control fields, the file list or the files' checksums.
    describe() { dpkg-deb --info "$1"; dpkg-deb --contents "$1"; dpkg-deb --ctrl-tarfile "$1" | tar -xO ./md5sums; }
    diff <(describe "$package") <(describe "$second/$name") || true
    echo "$name from $second differs" >&2
    exit 1
  fi
  echo "$name: identical from two folders"
done
echo "package: $(ls "$out"/*.deb | paste -sd' ')"
