#!/usr/bin/env bash
# Prepares the real sound for bench/recognition_eval: game music that a Debian package ships,
# decoded to 16-bit 44.1 kHz mono WAV (the one format the service ingests), and espeak-ng for
# the speech it mixes over the soundtracks. The audio stays out of the repository; it is made
# here, on demand.
#
#   scripts/eval-setup.sh [DIR]                 supertux-data: 51 tracks, 1.6 h (the default set)
#   EVAL_SET=wesnoth scripts/eval-setup.sh DIR  wesnoth-1.16-music: 41 orchestral tracks, 2.1 h
#   build/bin/recognition_eval --audio-dir DIR
#
# supertux-data's music is mostly electronic and chiptune loops with drums, close to what a
# film's score and effects are not; the Wesnoth set is orchestral. Both are OGG Vorbis at
# 44.1 kHz stereo. sox decodes them (through libvorbis, in libsox-fmt-base), so the evaluator
# itself reads only WAV and the build gains no audio library.
#
# Default DIR: /var/tmp/quorin-eval-music for supertux-data, /var/tmp/quorin-eval-wesnoth for
# the other, so the two never mix in one folder.
set -euo pipefail

set_name="${EVAL_SET:-supertux}"
case "$set_name" in
supertux)
  package=supertux-data
  music=/usr/share/games/supertux2/music
  default_out=/var/tmp/quorin-eval-music
  ;;
wesnoth)
  package=wesnoth-1.16-music
  music=/usr/share/games/wesnoth/1.16/data/core/music
  default_out=/var/tmp/quorin-eval-wesnoth
  ;;
*)
  echo "eval-setup: EVAL_SET is supertux or wesnoth, not '$set_name'" >&2
  exit 2
  ;;
esac
out="${1:-$default_out}"
packages=("$package" espeak-ng sox libsox-fmt-base)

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
# The tracks lie in folders by theme; the folder joins the name so that no two collide.
while IFS= read -r -d '' ogg; do
  relative="${ogg#"$music"/}"
  wav="$out/$(echo "${relative%.ogg}" | tr '/' '-').wav"
  if [ ! -s "$wav" ]; then
    sox "$ogg" -b 16 -e signed-integer -r 44100 -c 1 -t wav "$wav.part"
    mv "$wav.part" "$wav"
  fi
  count=$((count + 1))
done < <(find "$music" -name '*.ogg' -print0 | sort -z)
echo "eval-setup: $count recordings of $package in $out"
