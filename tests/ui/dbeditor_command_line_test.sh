#!/bin/sh
# dbeditor's command line: --help and --version answer without a window (no
# display here at all), and a language that is not offered is refused with
# status 2 before anything opens. usage: dbeditor_command_line_test.sh DBEDITOR VERSION
set -u
dbeditor=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect STATUS PATTERN-IN-OUTPUT [ENV=VALUE...] -- ARGS...
expect() {
  status=$1
  pattern=$2
  shift 2
  envs=""
  while [ "$1" != "--" ]; do envs="$envs $1"; shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DBEDITOR_LANGUAGE $envs \
    "$dbeditor" "$@" >"$scratch/out" 2>&1 </dev/null
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -q -e "$pattern" "$scratch/out"; then
    echo "FAIL: dbeditor $* ($envs): status $got, wanted $status and \"$pattern\" in:"
    cat "$scratch/out"
    failures=$((failures + 1))
  fi
}

expect 0 "usage: dbeditor \[--language LANGUAGE\] \[FOLDER\]" -- --help
expect 0 "DBEDITOR_LANGUAGE" -- -h
expect 0 "ru (the default) or en" -- --language en --help
expect 0 "^dbeditor $version\$" -- --version
expect 0 "^dbeditor $version\$" DBEDITOR_LANGUAGE=xx -- --version
expect 2 "--language: unknown language \"de\"; the languages are ru, en" -- --language de
expect 2 "--language: unknown language \"\"" -- --language=
expect 2 "DBEDITOR_LANGUAGE: unknown language \"EN\"" DBEDITOR_LANGUAGE=EN -- "$scratch"
# The option wins over the variable: the folder is what is wrong here.
expect 2 "is not a folder" DBEDITOR_LANGUAGE=xx QT_QPA_PLATFORM=offscreen -- --language en "$scratch/none"
expect 2 "one FOLDER at most" QT_QPA_PLATFORM=offscreen -- "$scratch" "$scratch"
expect 2 "Unknown option" QT_QPA_PLATFORM=offscreen -- --languages en

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "dbeditor command line: all cases passed"
