#!/usr/bin/env bash
# Runs the app on the embedded demo service: in a window when a display exists,
# otherwise headless (say so, and how to get a window or a screenshot).
set -euo pipefail
app=$1; shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app" "$@"
fi
echo "No display found: running headless. For a window run 'xvfb-run -a make run' under a desktop" \
     "or set DISPLAY; for a picture run '$app --headless --screenshot shot.png --frames 120'." >&2
exec "$app" --headless "$@"
