#!/usr/bin/env bash
# Builds the Debian source and binary packages from the tracked files with `dpkg-buildpackage
# -us -uc`, the suite run by the build, checks them (each section below says how) and leaves
# them in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash .ci/installMissing.sh dpkg-dev debhelper lintian autopkgtest binutils cmake g++ make \
  libgtest-dev groff-base git
# hardening-check alone is wanted from devscripts, not what devscripts recommends.
bash .ci/installMissing.sh --no-install-recommends devscripts
# Every install and removal waits for another one on the machine to end (up to ten minutes).
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q)
out=build/package scratch=$(mktemp -d) installed=()
rm -rf "$out" && mkdir -p "$out"
trap '[ ${#installed[@]} -eq 0 ] || "${apt[@]}" purge "${installed[@]}" >/dev/null; rm -rf "$scratch"' EXIT
jobs=$(($(nproc) < 8 ? $(nproc) : 8))

# The upstream tarball (docs/packaging.md) of the tracked files as they are now, debian/ left out.
upstream=$(dpkg-parsechangelog -S Version | sed 's/-[^-]*$//')
tarball=consoleprograms_$upstream.orig.tar.gz
commit=$(git stash create)
git archive --prefix="consoleprograms-$upstream/" -o "$scratch/$tarball" "${commit:-HEAD}" ':!debian'
# buildPackages <folder>: the tarball unpacked there (files made now) with debian/, and built.
buildPackages() {
  mkdir -p "$1"
  cp "$scratch/$tarball" "$1/"
  tar -xmzf "$1/$tarball" -C "$1"
  cp -r debian "$1/consoleprograms-$upstream/"
  (cd "$1/consoleprograms-$upstream" && dpkg-buildpackage -us -uc -j"$jobs") >"$1/build.log" 2>&1 ||
    { cat "$1/build.log"; echo "dpkg-buildpackage failed in $1" >&2; exit 1; }
}

echo "== dpkg-buildpackage"
first=$scratch/first start=$SECONDS
buildPackages "$first"
echo "built in $((SECONDS - start)) s: $(grep -E '^[0-9]+% tests passed' "$first/build.log" || echo 'no tests')"
deb=$(ls "$first"/consoleprograms_*.deb)
dbgsym=$(ls "$first"/consoleprograms-dbgsym_*.deb)
cp "$first"/consoleprograms{,-dbgsym}_* "$out"/
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

echo "== lintian"
# Pedantic remarks fail too, but one: Debian 12's lintian knows no Static-Built-Using field,
# which dpkg knows and debhelper copies to the -dbgsym package, where no override reaches.
lintian --pedantic --display-info --fail-on none "$first"/*.changes | tee "$scratch/lintian.log"
! grep -E '^[EWP]: ' "$scratch/lintian.log" | grep -vE '^W: consoleprograms(-dbgsym)?: unknown-field Static-Built-Using$' ||
  { echo "lintian: the errors, warnings or pedantic remarks above" >&2; exit 1; }

echo "== the distribution's flags on every compile and link line"
# Every compile is in compile_commands.json, every link in dh's verbose log. The flags are
# dpkg-buildflags' for that folder, not exported: the next build would take them as its own.
buildFlags() { (cd "$first/consoleprograms-$upstream" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
compileFlags="$(buildFlags CXXFLAGS) $(buildFlags CPPFLAGS)" linkFlags=$(buildFlags LDFLAGS)
compiles=$(sed -n 's/^ *"command": "\(.*\)",*$/\1 /p' "$first/consoleprograms-$upstream"/obj-*/compile_commands.json)
links=$(grep -E '^(cd [^ ]+ && )?/usr/bin/(c|g)\+\+ ' "$first/build.log" | grep -v -- ' -c ' | sed 's/$/ /' || true)
[ "$(grep -c . <<<"$links")" -ge 6 ] || { echo "only $(grep -c . <<<"$links") links in the log" >&2; exit 1; }
# missingFlags <lines> <flags...>: each line that lacks one of the flags.
missingFlags() { for flag in "${@:2}"; do grep -vF -- " $flag " <<<"$1" | sed "s|^|lacks $flag: |" | cut -c1-240 || true; done; }
# shellcheck disable=SC2086 # the flags are words
problems=$(missingFlags "$compiles" $compileFlags
           missingFlags "$links" $linkFlags
           # Warnings stay warnings in a distribution's build: a newer compiler must not fail it.
           grep -E -- ' -Werror( |$)' <<<"$compiles" | sed 's|^|warnings as errors: |' || true)
[ -z "$problems" ] || { echo "$problems" >&2; exit 1; }
echo "$(grep -c . <<<"$compiles") compiles with $compileFlags; $(grep -c . <<<"$links") links with $linkFlags"

echo "== no path that another Debian package ships"
# The paths of every other package installed here, and of the archive's packages named like
# one of the programs, downloaded for their file lists. (apt downloads as _apt where it can.)
ownPackages=$(dpkg-deb -f "$deb" Package; dpkg-deb -f "$dbgsym" Package)
mapfile -t lists < <(printf "%s\n" /var/lib/dpkg/info/*.list | grep -vE "/($(paste -sd'|' <<<"$ownPackages"))(:[^/]*)?\.list$")
mkdir "$scratch/archive"
if id _apt >/dev/null 2>&1; then chmod a+x "$scratch" && chown _apt "$scratch/archive"; fi
# Without the archive's lists no name is known and the check would pass unlooked: Debian's
# numconv, the clash the package renames its own numconv for, shows that they are there.
apt-cache show numconv >/dev/null 2>&1 || { bash .ci/installMissing.sh --update && apt-cache show numconv >/dev/null; } ||
  { echo "apt knows no package numconv: the archive's file lists cannot be checked" >&2; exit 1; }
for name in $(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./usr/bin/||p' | grep .); do
  if apt-cache show "$name" >/dev/null 2>&1; then
    (cd "$scratch/archive" && "${apt[@]}" download "$name" >/dev/null)
    lists+=("$scratch/archive/$name.list")
    dpkg-deb --fsys-tarfile "$scratch/archive/${name}"_*.deb | tar -t >"${lists[-1]}"
    echo "the archive's $name: $(grep -c . "${lists[-1]}") paths"
  fi
done
bash tests/package/sharedPaths.sh <(dpkg-deb --fsys-tarfile "$deb" | tar -t; dpkg-deb --fsys-tarfile "$dbgsym" | tar -t) "${lists[@]}"

echo "== installed: protections, manual pages, autopkgtest"
mapfile -t installed <<<"$ownPackages"
"${apt[@]}" install "$(realpath "$deb")" "$(realpath "$dbgsym")"
mapfile -t programs < <(dpkg -L consoleprograms | grep '^/usr/bin/.')
bash tests/hardening/checkHardening.sh "${programs[@]}"
# hardening-check's fortify and control-flow tests cannot pass on these programs (docs/packaging.md).
hardening-check --nofortify --nocfprotection "${programs[@]}"
# Every page (lintian sees that each program has one) names numconv as installed, but where it
# writes the plain name on purpose ("num\&conv").
# shellcheck disable=SC2046 # one path a line, no blanks
! zcat $(dpkg -L consoleprograms | grep '^/usr/share/man/.*\.gz$') | grep -niE '(^|[^-])numconv' ||
  { echo "a page names numconv as it is not installed" >&2; exit 1; }
autopkgtest --no-built-binaries --env=CTEST_PARALLEL_LEVEL="$jobs" --output-dir "$scratch/autopkgtest" \
  "$first"/*.dsc -- null
"${apt[@]}" purge "${installed[@]}"
installed=()

echo "== reproducible: the same packages from another folder, at another time, without the suite"
second=$scratch/second/deeper start=$SECONDS
(umask 0002 && export TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck &&
 buildPackages "$second")
echo "built with nocheck in $((SECONDS - start)) s"
# Where a package differs: its control fields, file list or files' checksums.
describe() { dpkg-deb --info "$1"; dpkg-deb --contents "$1"; dpkg-deb --ctrl-tarfile "$1" | tar -xO ./md5sums; }
for name in "${deb##*/}" "${dbgsym##*/}"; do
  cmp "$first/$name" "$second/$name" ||
    { diff <(describe "$first/$name") <(describe "$second/$name") || true; echo "$name from $second differs" >&2; exit 1; }
  echo "$name: identical from two folders"
done
echo "package: $(find "$out" -name '*.deb' | sort | paste -sd' ')"
