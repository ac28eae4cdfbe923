#!/usr/bin/env bash
# make-sound.sh SYNTH NAME OUT.mp3 WORKDIR
# Renders the sound NAME with the synthesiser, lays a spoken voice on top for the few
# sounds that talk, and encodes it as MP3. Every step runs with fixed settings and no
# dither, so the same inputs always give the same bytes.
set -euo pipefail
synth=$1 name=$2 out=$3 work=$4
mkdir -p "$work" "$(dirname "$out")"
wav="$work/$name.wav"
"$synth" "$name" "$wav"

# sox: -D no dither, -R repeatable; both keep its output free of random noise.
say() {  # say DELAY_SECONDS GAIN espeak-args...
  local delay=$1 gain=$2; shift 2
  espeak-ng "$@" -w "$work/$name.voice.wav"
  sox -D -R "$work/$name.voice.wav" -r 44100 -c 1 -b 16 "$work/$name.voice44.wav" pad "$delay" 0 norm -1
  sox -D -R -m -v "$gain" "$work/$name.voice44.wav" -v 0.35 "$wav" -b 16 "$work/$name.mixed.wav" norm -1
  mv "$work/$name.mixed.wav" "$wav"
}
case "$name" in
  wow) say 0.05 0.6 -v en-us+f4 -p 85 -s 110 "Wow!" ;;
  strega_volante) say 0.6 0.5 -v en-us+f2 -p 99 -s 230 "hee hee hee hee hee!" ;;
  4) say 0.0 0.6 -v en-us+f4 -p 90 -s 110 "meow!" ;;  # picture 4 is the black cat
esac

# Music carries more detail than a click: give it the higher bit rate.
case "$name" in
  maintheme|logoSoundTrack|happy_win_long) rate=128 ;;
  *) rate=96 ;;
esac
lame --quiet --noreplaygain -q 2 -m m -b "$rate" "$wav" "$out.part"
mv "$out.part" "$out"
rm -f "$work/$name".*
