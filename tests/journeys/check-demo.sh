#!/bin/sh
# Plays the headless demo of `make run` (scripts/run.sh without a display)
# from a fresh folder and checks what it told: it ended by itself, it
# recognised the demo film and opened its timeline, it named products with
# brand and price as the timeline reached them, and it left its screenshots.
# Usage: check-demo.sh RUN_SH QUORIN FOLDER
set -eu
if [ $# -ne 3 ]; then
    echo "usage: $0 RUN_SH QUORIN FOLDER" >&2
    exit 2
fi
run=$1
quorin=$2
folder=$3
rm -rf "$folder"
mkdir -p "$folder"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QUORIN_DEMO_DIR="$folder/demo" LC_ALL=es_ES.UTF-8 \
    "$run" "$quorin" > "$folder/stdout" 2> "$folder/stderr" || status=$?
cat "$folder/stdout"
fail() {
    echo "check-demo: $1" >&2
    tail -n 30 "$folder/stderr" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "the demo exited with $status"
grep -q '^ *[0-9.]* s  screen Tutorial$' "$folder/stdout" || fail "no tutorial line"
grep -q '^ *[0-9.]* s  screen Timeline: "El último verano" (film) at 0:0[0-9]:[0-9][0-9], the soundtrack at ' \
    "$folder/stdout" || fail "no line of the recognised film"
products=$(grep -c '^ *[0-9.]* s    [0-9]:[0-9][0-9]:[0-9][0-9]  .* by .*, [0-9]*\.[0-9][0-9] €' "$folder/stdout" || true)
[ "$products" -ge 2 ] || fail "$products products with brand and price, not 2 or more"
grep -q '^ *[0-9.]* s  screen ProductPage$' "$folder/stdout" || fail "no product page line"
for shot in 01-tutorial 02-discover 03-search 04-listening 05-timeline 06-product-page 07-timeline-later; do
    [ -s "$folder/demo/screenshots/$shot.png" ] || fail "no screenshot $shot.png"
done
grep -q "screenshots are in $folder/demo/screenshots/" "$folder/stdout" || fail "the folder was not named"
