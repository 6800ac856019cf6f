#!/usr/bin/env bash
# run.sh hands records to the program as absolute paths, whatever folder it was started from,
# and leaves options and their values alone.
set -euo pipefail
source "$(dirname "$0")/../../scripts/record-arguments.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch Existing

failures=0
check() {
  local expected=$1; shift
  record_arguments "$@"
  local got="" arg
  for arg in "${args[@]+"${args[@]}"}"; do got+="[$arg]"; done
  if [[ $got != "$expected" ]]; then
    echo "record_arguments $*: expected $expected, got $got"
    failures=$((failures + 1))
  fi
}

check "[$work/Rex.dg4]" Rex.dg4
check "[$work/Old.DG2]" Old.DG2
check "[$work/Existing]" Existing
check "[/abs/Rex.dg4]" /abs/Rex.dg4
check "[-style][Fusion][$work/Rex.dg4]" -style Fusion Rex.dg4
check "[--help]" --help
check "[--][$work/-odd.dg4][$work/Fusion]" -- -odd.dg4 Fusion
check "[]" ""
check "" 
exit $((failures > 0))
