#!/usr/bin/env bash
# The libraries of src/ui, one per folder, as their include lines join them: no screen's folder
# includes another screen's, and the folders form no cycle. Screens meet through ui/shell/, share
# what they show of a transfer through ui/transfer/, and use the dialog service, the common
# helpers and the kit below them.
#
#   ui_layers.sh SRC_DIR
set -euo pipefail
ui="$1/ui"
screens="login board steps scanner"
status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

for dir in "$ui"/*/; do
  from=$(basename "$dir")
  while IFS=: read -r file line include; do
    to=$(sed -E 's|.*"ui/([a-z]+)/.*|\1|' <<< "$include")
    [ "$to" = "$from" ] && continue
    echo "$from $to" >> "$edges"
    if [[ " $screens " == *" $from "* && " $screens " == *" $to "* ]]; then
      echo "${file#"$1"/}:$line: the $from screen includes the $to screen's ${include//[[:space:]]/}; screens meet through ui/shell/"
      status=1
    fi
  done < <(grep -Hn '^#include "ui/[a-z]*/' "$dir"*.h "$dir"*.cpp 2>/dev/null || true)
done

if ! sort -u "$edges" | tsort > /dev/null 2> "$edges.loop"; then
  echo "the libraries of src/ui include each other in a cycle:"
  sed 's/^tsort: /  /' "$edges.loop"
  status=1
fi
rm -f "$edges.loop"
[ "$status" = 0 ] && echo "src/ui: $(sort -u "$edges" | wc -l) links between folders, no screen includes another, no cycle"
exit "$status"
