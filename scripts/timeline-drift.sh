#!/bin/sh
# How far the timeline's time strays from what plays, measured from outside
# through the event stream: every timeline_tick and timeline_product line
# carries the timeline's second (time) and the second the media microphone
# plays (mic_position). Prints the worst |time - mic_position|.
#
#   scripts/timeline-drift.sh play SECONDS   one recognition, then SECONDS of playback
#   scripts/timeline-drift.sh jump           recognition, playback jumps, a resync
#
# Runs the app headless on the real clock, so "play 600" takes ten minutes.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
app="$here/build/bin/quorin"
media=72e64335fa113d82ef07bc110cb0c894
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mode=${1:-play}
case "$mode" in
play)
    seconds=${2:-600}
    cat >"$work/journey" <<JOURNEY
wait-screen Timeline 60
wait $seconds
quit
JOURNEY
    ;;
jump)
    cat >"$work/journey" <<JOURNEY
wait-screen Timeline 60
wait 12
drag 195 600 195 420 0.4
wait 1
mic media:$media@3000
tap-node resync_button
wait-text 0:50 40
wait 30
quit
JOURNEY
    ;;
*)
    echo "usage: $0 play [SECONDS] | jump" >&2
    exit 2
    ;;
esac

"$app" --headless --data-dir "$work/data" --auto-search --mic "media:$media@42" \
    --script "$work/journey" >"$work/events" 2>"$work/log" || {
    echo "the run failed; its log:" >&2
    tail -20 "$work/log" >&2
    exit 1
}
python3 - "$work/events" "$mode" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
resynced = sys.argv[2] != "jump"
worst, count, last = 0.0, 0, None
for event in events:
    if event["event"] == "popup":
        print("pop-up:", event)
    if event["event"] not in ("timeline_tick", "timeline_product") or "mic_position" not in event:
        continue
    error = event["time"] - event["mic_position"]
    if not resynced:
        # Before the jump the timeline follows the first recognition, and
        # until the resync answers it is far off by design: counted from
        # the first line after the jump that is back within a minute.
        if event["mic_position"] < 2900 or abs(error) > 60:
            continue
        resynced = True
    worst = max(worst, abs(error))
    count += 1
    last = error
print(f"{count} samples, worst |time - mic_position| = {worst:.3f} s, last = {last if last is None else round(last, 3)} s")
PY
