#!/usr/bin/env bash
# Every dbtool example of README.md runs as written, in its order, on the
# demo data base that scripts/run makes, and succeeds. The summary line of
# the rollback commands runs as its three commands; `diff` gets a copy of
# the demo beside it as ../other-folder (and ../original), and its status 1 (the data bases
# differ, as its --help says) counts as success.
#   readme_examples.sh README MAKE_DEMO_DB DBTOOL
set -euo pipefail
readme=$(realpath "$1")
make_demo_db=$(realpath "$2")
dbtool=$(realpath "$3")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$make_demo_db" "$scratch/demo" 3000 >/dev/null
cp -a "$scratch/demo" "$scratch/other-folder"
cp -a "$scratch/demo" "$scratch/original"
cd "$scratch/demo"

# The shell block of the dbtool section, its commands without their comments.
examples=$(awk '/^## dbtool/ { in_section = 1; next }
                /^## / { in_section = 0 }
                in_section && /^```/ { in_block = !in_block; next }
                in_section && in_block && /^dbtool / { print }' "$readme" |
           sed -E 's/[[:space:]]+#[[:space:]].*$//')
if [ -z "$examples" ]; then echo "no dbtool examples found in $readme"; exit 1; fi

ran=0
while IFS= read -r example; do
  commands=("$example")
  if [[ $example == "dbtool rollback create | list | restore"* ]]; then
    commands=("dbtool rollback create" "dbtool rollback list" "dbtool rollback restore")
  fi
  for command in "${commands[@]}"; do
    status=0
    out=$(eval "\"\$dbtool\" ${command#dbtool }" 2>&1 </dev/null) || status=$?
    if [ "$status" -ne 0 ] && ! [[ $status -eq 1 && $command == "dbtool diff "* ]]; then
      echo "README example failed (status $status): $command"
      echo "$out" | head -20
      exit 1
    fi
    ran=$((ran + 1))
  done
done <<<"$examples"
echo "$ran README examples ran"
