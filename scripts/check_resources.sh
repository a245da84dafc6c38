#!/bin/sh
# Redraws the resources with their generator in a temporary folder and
# compares them byte for byte with the ones kept in the repository:
#   sh scripts/check_resources.sh [RESOURCES-FOLDER]
# Exit 0 when they are the same, 1 when they differ, 77 without Python 3.
resources="$(cd "${1:-$(dirname "$0")/../resources}" && pwd)" || exit 1
if ! command -v python3 >/dev/null 2>&1; then
  echo "skipped: no python3 here to run $resources/draw_resources.py"
  exit 77
fi
drawn="$(mktemp -d)" || exit 1
trap 'rm -rf "$drawn"' EXIT
# The generator writes beside itself, so a copy of it draws into the temporary folder.
cp "$resources/draw_resources.py" "$drawn/"
python3 "$drawn/draw_resources.py" || { echo "draw_resources.py failed"; exit 1; }
rm "$drawn/draw_resources.py"

status=0
for file in "$drawn"/* "$resources"/*.bmp "$resources"/*.cur; do
  [ -e "$file" ] || continue
  name="$(basename "$file")"
  if [ ! -f "$resources/$name" ]; then
    echo "$name: drawn by draw_resources.py but not in $resources"; status=1
  elif [ ! -f "$drawn/$name" ]; then
    echo "$name: in $resources but not drawn by draw_resources.py"; status=1
  elif [ "$file" = "$drawn/$name" ] && ! cmp "$drawn/$name" "$resources/$name" >/dev/null; then
    echo "$name: differs from what draw_resources.py draws ($(cmp "$drawn/$name" "$resources/$name" | sed 's/.*: //'))"
    status=1
  fi
done
[ "$status" = 0 ] && echo "every bitmap and cursor in $resources is what draw_resources.py draws"
exit "$status"
