#!/usr/bin/env bash
# Prepares the real sound for bench/recognition_eval: the orchestral game music of Debian's
# wesnoth-1.16-music (41 tracks, 2.1 h of OGG Vorbis at 44.1 kHz stereo) decoded to 16-bit
# 44.1 kHz mono WAV, the one format the service ingests, and espeak-ng for the speech it mixes
# over the soundtracks. The audio stays out of the repository; it is made here, on demand.
#
#   scripts/eval-setup.sh [DIR]        default DIR: /var/tmp/quorin-eval-music
#   build/bin/recognition_eval --audio-dir DIR
#
# sox decodes the Vorbis files (through libvorbis, in libsox-fmt-base), so the evaluator itself
# reads only WAV and the build gains no audio library.
set -euo pipefail

out="${1:-/var/tmp/quorin-eval-music}"
music=/usr/share/games/wesnoth/1.16/data/core/music
packages=(wesnoth-1.16-music espeak-ng sox libsox-fmt-base)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "eval-setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$out"
count=0
for ogg in "$music"/*.ogg; do
  wav="$out/$(basename "${ogg%.ogg}").wav"
  if [ ! -s "$wav" ]; then
    sox "$ogg" -b 16 -e signed-integer -r 44100 -c 1 -t wav "$wav.part"
    mv "$wav.part" "$wav"
  fi
  count=$((count + 1))
done
echo "eval-setup: $count recordings in $out"
