#!/usr/bin/env bash
# Checks that includes between the folders of src/ point down the layers and never form a circle:
#   programs (app, cli) → window → feature windows (*/gui) → controls → core
# Within the core the folders may include one another as long as no circle forms. A folder that is
# not named below fails the check, so a new folder has to be given its layer here.
set -euo pipefail
cd "$(dirname "$0")/../src"

layer_of() {
  case "$1" in
    app | cli) echo 4 ;;
    window) echo 3 ;;
    picklists/gui | convert/gui | export/gui | kennel/gui) echo 2 ;;
    controls | platform/gui) echo 1 ;;
    record | picklists | settings | export | convert | platform | kennel) echo 0 ;;
    *) echo unknown ;;
  esac
}

# The folder of a file or of an include path: its first part, with "/gui" when it is in a gui folder.
folder_of() {
  local path=$1
  local first=${path%%/*} rest=${path#*/}
  if [[ $rest == gui/* ]]; then echo "$first/gui"; else echo "$first"; fi
}

failed=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r file; do
  from=$(folder_of "$file")
  while IFS= read -r included; do
    [[ $included == */* ]] || continue  # a file of the same folder
    to=$(folder_of "$included")
    [[ $to == "$from" ]] && continue
    from_layer=$(layer_of "$from") to_layer=$(layer_of "$to")
    if [[ $from_layer == unknown || $to_layer == unknown ]]; then
      echo "unknown folder: $file includes \"$included\" ($from -> $to); give it a layer in $0"
      failed=1
    elif ((to_layer > from_layer)); then
      echo "include runs up: $file includes \"$included\" ($from -> $to)"
      failed=1
    fi
    echo "$from $to" >>"$edges"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' -o -name '*.h.in' | sed 's#^\./##' | sort)

# tsort names a circle when the folders cannot be put in one order.
if ! sort -u "$edges" | tsort >/dev/null 2>"$edges.err"; then
  echo "includes between folders form a circle:"
  # The first circle found is enough to start with.
  awk '/contains a loop/ { loops++ } loops == 1 && !/contains a loop/ { sub(/^tsort: /, "  "); print }' "$edges.err"
  failed=1
fi
rm -f "$edges.err"

if ((failed)); then exit 1; fi
echo "Includes between folders point down and form no circle."
