#!/usr/bin/env bash
# Runs the app on the embedded demo service: in a window when a display
# exists; otherwise plays the headless demo (scripts/demo.journey), told as
# readable lines on stdout, with its screenshots in a folder it names.
# Usage: run.sh QUORIN [OPTIONS...]; QUORIN_DEMO_DIR moves the demo's folder
# (the build's demo/ by default).
set -euo pipefail
app=$1; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi
scripts=$(cd "$(dirname "$0")" && pwd)
app=$(cd "$(dirname "$app")" && pwd)/$(basename "$app")
demo=${QUORIN_DEMO_DIR:-$(dirname "$(dirname "$app")")/demo}
mkdir -p "$demo/data" "$demo/screenshots"
demo=$(cd "$demo" && pwd)
# A first run each time, so the demo starts at the tutorial, on the demo
# service the last run set up: its catalogue and fingerprints are kept.
find "$demo/data" -mindepth 1 -maxdepth 1 ! -name embedded-service -exec rm -rf {} +
rm -f "$demo/screenshots"/*.png
echo "No display found: playing the headless demo, about a minute (Ctrl-C stops it)." \
     "For a window, run 'make run' in a desktop session (DISPLAY set)." >&2
# The journey's own options are on its "#:" lines (a microphone, for one).
read -r -a options <<< "$(sed -n 's/^#: *//p' "$scripts/demo.journey" | tr '\n' ' ')"
status=0
(cd "$demo/screenshots" && "$app" --headless --data-dir "$demo/data" --narrate --quiet \
  "${options[@]}" --script "$scripts/demo.journey" "$@") || status=$?
if [ "$status" -eq 0 ]; then
  echo "The demo's screenshots are in $demo/screenshots/; the app's log is $demo/data/quorin.log."
else
  echo "The demo stopped early (exit $status); the app's log is $demo/data/quorin.log." >&2
fi
exit "$status"
