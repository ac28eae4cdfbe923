#!/usr/bin/env bash
# copy-font.sh SOURCE_FONT DEBIAN_PACKAGE OUT_FONT OUT_LICENCE
# Copies a font shipped by a Debian package under the file name the game loads, and
# writes its licence beside it: the package's copyright file followed by the full text
# of every common licence that file refers to.
set -euo pipefail
src=$1 package=$2 out=$3 licence=$4
copyright=/usr/share/doc/$package/copyright
[ -r "$src" ] || { echo "copy-font: $src is missing (install $package)" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
cp "$src" "$out.part" && mv "$out.part" "$out"
{
  echo "$(basename "$out") is the font $(basename "$src") from the Debian package $package,"
  echo "copied unchanged under the file name the game loads. Its licence follows."
  echo
  cat "$copyright"
  for common in $(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$copyright" | sed 's/[.]$//' | sort -u); do
    [ -r "$common" ] || continue
    echo
    echo "----- $common -----"
    cat "$common"
  done
} >"$licence.part"
mv "$licence.part" "$licence"
