#!/usr/bin/env bash
# Runs the app on the embedded demo service: in a window when a display exists,
# otherwise headless (say so, and how to get a window or a screenshot).
set -euo pipefail
app=$1; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi
echo "No display found: running headless (Ctrl-C stops it). For a window, run 'make run' in a" \
     "desktop session (DISPLAY set); for a picture, run '$app --headless --screenshot shot.png'." >&2
exec "$app" --headless "$@"
