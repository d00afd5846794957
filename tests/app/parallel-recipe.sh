#!/usr/bin/env bash
# Runs the README's GNU parallel recipe on this machine alone (-S : instead of the hosts)
# over a small tree and checks every result: the recipe people copy is the tested one.
# Usage: parallel-recipe.sh README QUILLMAR_BATCH
set -euo pipefail
readme=$1
batch=$2
if ! command -v parallel >/dev/null; then
    echo "GNU parallel is not installed; skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The recipe: the lines from "find /srv/photos" to the line ending in "{}".
recipe=$(awk '/^find \/srv\/photos -name/ {on = 1} on {print} on && /\{\}$/ {exit}' "$readme")
[ -n "$recipe" ] || { echo "the recipe is not in $readme"; exit 1; }
recipe=${recipe//\/srv\/photos-small/$work\/small}
recipe=${recipe//\/srv\/photos/$work\/photos}
recipe=$(printf '%s' "$recipe" | sed -E 's/-S [^ ]+/-S :/')

mkdir -p "$work/photos/a" "$work/photos/b/c" "$work/small"
n=0
for folder in "$work/photos/a" "$work/photos/b" "$work/photos/b/c"; do
    for k in 1 2 3; do
        n=$((n + 1))
        convert -size 40x30 "plasma:fractal" -seed "$n" "$folder/p$n.jpg"
    done
done
mkdir -p "$work/bin"
ln -s "$(realpath "$batch")" "$work/bin/quillmar-batch"
out=$(cd "$work" && PATH="$work/bin:$PATH" bash -c "$recipe")
echo "$out"

# Every photo: one OK record, and a result 15 x 20 (turned a quarter, then halved).
[ "$(printf '%s\n' "$out" | grep -c '^OK')" -eq "$n" ] || { echo "not every file is OK"; exit 1; }
for k in $(seq 1 "$n"); do
    size=$(identify -format '%wx%h' "$work/small/p$k.jpg")
    [ "$size" = 15x20 ] || { echo "p$k.jpg is $size"; exit 1; }
done
echo "all $n results checked"
