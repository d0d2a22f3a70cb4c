#!/usr/bin/env bash
# Writes a half-size preview of every sheet in a sample pack, on a light background so the
# frames show in any viewer: contact-sheets.sh PACK.lumopack.zip OUTPUT_FOLDER
set -euo pipefail
if (($# != 2)); then
  echo "usage: $0 PACK.lumopack.zip OUTPUT_FOLDER" >&2
  exit 2
fi
pack=$1
out=$2
mkdir -p "$out"
unzip -Z1 "$pack" | grep '\.png$' | while read -r entry; do
  name=$(basename "$entry" .png)
  unzip -p "$pack" "$entry" |
    convert png:- -background '#eef1f6' -flatten -resize 512x512 -strip -colors 256 \
      "png8:$out/$name.png"
done
