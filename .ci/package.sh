#!/usr/bin/env bash
# Makes the Debian package from a clean build of the programs alone and checks it with
# lintian, failing on any error or warning. Prints the package's path at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/installMissing.sh dpkg-dev lintian groff-base

echo "== package: configure, build, make the Debian package"
rm -rf build/package
cmake --workflow --preset package

deb=$(ls build/package/*.deb)
echo "== lintian $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
# --pedantic too: the package is small enough to keep clean of every remark.
lintian --pedantic --fail-on error,warning,pedantic --display-info "$deb"
echo "package: $deb"
