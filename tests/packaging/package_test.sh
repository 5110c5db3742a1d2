#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch
# root, checks what it installs and what it depends on, and runs the
# installed programs: dbtool --version, and dbeditor headless on a generated
# data base long enough to start (making its first rollback) before it is
# stopped.
#   package_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for dep in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/ //g'); do
  case "$dep" in
    libqt6*|qt6-*|zlib1g|libsimdjson*) ;;
    *) echo "unexpected dependency: $dep"; exit 1 ;;
  esac
done

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/dbeditor usr/bin/dbtool usr/share/applications/dbeditor.desktop \
            usr/share/icons/hicolor/scalable/apps/dbeditor.svg \
            usr/share/man/man1/dbtool.1.gz usr/share/man/man1/dbeditor.1.gz; do
  [ -f "$root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done
for page in dbtool dbeditor; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -qi "^\.TH $page 1" ||
    { echo "$page.1.gz is not its manual page"; exit 1; }
done
grep -q '^Name\[ru\]=' "$root/usr/share/applications/dbeditor.desktop"
grep -q '^Categories=.*Development' "$root/usr/share/applications/dbeditor.desktop"

"$root/usr/bin/dbtool" --version

folder="$scratch/game"
"$build/tools/make_demo_db" "$folder" 200 >/dev/null
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/dbeditor" "$folder" >"$scratch/editor.log" 2>&1
status=$?
set -e
cat "$scratch/editor.log"
if [ "$status" -ne 124 ]; then
  echo "dbeditor ended by itself with status $status instead of running until stopped"
  exit 1
fi
[ -f "$folder/Backup/Backup0000.stb" ] || { echo "dbeditor did not make its first rollback"; exit 1; }
echo "package_test: passed"
