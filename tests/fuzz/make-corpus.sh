#!/usr/bin/env bash
# Assembles the seed corpus of every fuzz target:
#   make-corpus.sh ASSETS FIXTURES SEEDS SPINECONV OUT
# ASSETS is a normal build's generated content, FIXTURES tests/fixtures, SEEDS the committed seeds
# (tests/fuzz/seeds/<target>/), SPINECONV the converter that turns the JSON skeletons into the
# binary form, OUT the folder that gets one subfolder per target (replaced).
set -euo pipefail
assets=$1 fixtures=$2 seeds=$3 spineconv=$4 out=$5

if [ ! -d "$assets" ]; then
  echo "make-corpus: no generated content in $assets (build the game first: make build)" >&2
  exit 1
fi

rm -rf "$out"
for seed_dir in "$seeds"/*/; do
  target=$(basename "$seed_dir")
  mkdir -p "$out/$target"
  cp "$seed_dir"* "$out/$target/"
done

# add TARGET FILE...: copies the files that exist; seeds stay small so each run stays quick.
add() {
  local target=$1; shift
  mkdir -p "$out/$target"
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    [ "$(stat -c %s "$file")" -le 65536 ] || continue
    cp "$file" "$out/$target/$(basename "$(dirname "$file")")-$(basename "$file")"
  done
}

add strings "$assets"/Localized_* "$fixtures"/texts/Localized_* "$fixtures"/texts/banner_*.txt
add ods "$fixtures"/texts/*.ods "$fixtures"/texts/*.fods
add layout "$assets"/*-ipad-normal.xml "$assets"/*ButtonsPos.xml "$fixtures"/layout/*.xml
add image "$fixtures"/spine/*.png "$fixtures"/images/*
# The family pictures' header reader reads every picture the image target does, and its own seeds.
add photoheader "$fixtures"/images/* "$seeds"/image/*
# A handful of the generated pictures, smallest first: pieces, buttons, user-interface images.
mapfile -t small_pngs < <(ls -S -r "$assets"/*.png | head -n 24)
add image "${small_pngs[@]}"

# The skeleton target reads its first byte as the reader: 0 JSON, 1 binary, 2 atlas.
mkdir -p "$out/spine"
prefixed() {
  local byte=$1 file=$2 name=$3
  { printf "\\x$byte"; cat "$file"; } > "$out/spine/$name"
}
for json in "$assets"/*.json "$fixtures"/spine/*.json; do
  [ -f "$json" ] || continue
  base=$(basename "$json" .json)
  prefixed 00 "$json" "json-$base"
  skel=$(mktemp)
  if "$spineconv" "$json" "$skel" 2>/dev/null; then prefixed 01 "$skel" "skel-$base"; fi
  rm -f "$skel"
done
for atlas in "$assets"/*.atlas "$fixtures"/spine/*.atlas; do
  [ -f "$atlas" ] || continue
  prefixed 02 "$atlas" "atlas-$(basename "$atlas" .atlas)"
done

for dir in "$out"/*/; do
  echo "make-corpus: $(basename "$dir"): $(ls "$dir" | wc -l) seeds"
done
