#!/usr/bin/env bash
# Makes the Debian package of a built tree, unpacks it into a scratch root and checks what
# a user gets: the six stripped programs, their compressed pages, the copyright file and
# the changelog, and a program that runs from there.
# Usage: packageTest.sh <cpack> <build folder> <scratch folder> <static|shared>
# (static: the programs are fully static, so the package depends on no other package)
set -euo pipefail
cpack=$1 build=$2 scratch=$3 linking=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log"; fail "cpack did not make the package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
if [ "$linking" = static ]; then
  [ -z "$depends" ] || fail "fully static programs, yet the package depends on '$depends'"
else
  [[ $depends == *libc6* ]] || fail "Depends does not come from the binaries: '$depends'"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/consoleprograms
for program in textitems itemlife xortable numecho numconv yesno; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not in usr/bin"
  if readelf -S "$root/usr/bin/$program" | grep -q '\.symtab'; then
    fail "$program is not stripped"
  fi
  page=$root/usr/share/man/man1/$program.1.gz
  gzip -t "$page" 2>/dev/null || fail "no compressed page for $program"
  zcat "$page" | grep -q "^\\.TH ${program^^} 1 " || fail "$program's page has no title line"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  "$doc/copyright" || fail "copyright file is not in the machine-readable form"
version=$(dpkg-deb -f "$deb" Version)
zcat "$doc/changelog.gz" | head -n 1 | grep -qF "consoleprograms ($version) " \
  || fail "changelog.gz does not open with an entry for version $version"

# The unpacked program runs and answers as the installed one would.
status=0
output=$(printf 'y\n' | "$root/usr/bin/yesno") || status=$?
[ "$output" = "Type Y for yes, N for no: " ] || fail "unpacked yesno wrote '$output'"
[ "$status" -eq 1 ] || fail "unpacked yesno answered a yes with status $status"
echo "package $(basename "$deb") unpacked and run"
