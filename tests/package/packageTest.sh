#!/usr/bin/env bash
# What the Debian package takes from a build, checked without building the package (that,
# as root, is .ci/package.sh's): `cmake --install` of the build into a scratch root installs
# exactly the programs, under their own names (debian/rules renames numconv afterwards),
# their compressed manual pages, each titled with its file's name, and the documents where
# the build installs them (the package's build leaves them to debhelper); a program runs
# from there. The Debian files agree with the tree: the package's version is the project's
# with a Debian revision, and the copyright file's licence text is LICENSE's.
# usage: packageTest.sh <cmake> <build folder> <source folder> <scratch folder> <version>
#                       <the programs, one word each> <ON|OFF: the documents installed>
set -euo pipefail
cmake=$1 build=$2 source=$3 scratch=$4 version=$5 docs=$7
read -r -a programs <<<"$6"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
root=$scratch/root
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "cmake --install failed"; }

[ ${#programs[@]} -gt 0 ] || fail "no programs named"
expected=$(for p in "${programs[@]}"; do
             echo "usr/bin/$p"
             echo "usr/share/man/man1/$p.1.gz"
           done
           if [ "$docs" = ON ]; then
             printf 'usr/share/doc/consoleprograms/%s\n' CHANGELOG.md LICENSE README.md
           fi)
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||')
diff <(sort <<<"$expected") <(sort <<<"$actual") >"$scratch/files.diff" ||
  { cat "$scratch/files.diff"; fail "the installed files (>) differ from the expected ones (<)"; }
for p in "${programs[@]}"; do
  [ -x "$root/usr/bin/$p" ] || fail "usr/bin/$p is not executable"
  page=$root/usr/share/man/man1/$p.1.gz
  gzip -t "$page" || fail "$p.1.gz is not a whole gzip file"
  zcat "$page" | grep -q "^\\.TH ${p^^} 1 " || fail "$p.1.gz is not titled ${p^^}(1)"
done

# The installed program runs and answers as the built one does.
status=0
output=$(printf 'y\n' | "$root/usr/bin/yesno") || status=$?
[ "$output" = "Type Y for yes, N for no: " ] || fail "installed yesno wrote '$output'"
[ "$status" -eq 1 ] || fail "installed yesno answered a yes with status $status"

# debian/changelog's latest entry: the project's version and a Debian revision.
entry=$(head -n 1 "$source/debian/changelog")
[[ $entry =~ ^consoleprograms\ \(([^\)]+)\) ]] || fail "debian/changelog opens with '$entry'"
packageVersion=${BASH_REMATCH[1]}
[[ $packageVersion =~ ^${version//./\\.}-[0-9][^-]*$ ]] ||
  fail "debian/changelog's version $packageVersion is not $version with a Debian revision"
# The stand-alone Expat paragraph of debian/copyright, unindented, is LICENSE from its text.
licence=$(awk '/^License: Expat$/ { ++seen; next } seen == 2 && /^ / { print }
               seen == 2 && !/^ / { exit }' "$source/debian/copyright" |
          sed -e 's/^ //' -e 's/^\.$//')
diff <(sed -n '/^Permission/,$p' "$source/LICENSE") <(cat <<<"$licence") >"$scratch/licence.diff" ||
  { cat "$scratch/licence.diff"; fail "debian/copyright's licence text (>) is not LICENSE's (<)"; }
echo "installed from $build: ${#programs[@]} programs, their pages, documents: $docs"
