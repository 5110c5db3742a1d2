#!/usr/bin/env bash
# The demo data base that people are first shown passes dbtool check with no
# finding, at the size scripts/run makes and at others; and make_demo_db
# answers --help and --version without writing a data base anywhere.
#   demo_checks_clean.sh MAKE_DEMO_DB DBTOOL
set -euo pipefail
make_demo_db=$1
dbtool=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

for size in "" "1 1" "20000 7"; do
  rm -rf demo
  # shellcheck disable=SC2086
  "$make_demo_db" demo $size >/dev/null
  if ! out=$("$dbtool" -C demo check 2>&1); then
    echo "make_demo_db demo $size: dbtool check found:"
    echo "$out" | head -20
    exit 1
  fi
done

for flag in --help --version; do
  "$make_demo_db" "$flag" >out.txt
  grep -q make_demo_db out.txt || { echo "$flag printed:"; cat out.txt; exit 1; }
done
if [ -n "$(ls -A | grep -v '^demo$\|^out.txt$')" ]; then
  echo "make_demo_db --help or --version wrote files:"; ls -A; exit 1
fi
if "$make_demo_db" 2>/dev/null; then echo "make_demo_db without a folder succeeded"; exit 1; fi
