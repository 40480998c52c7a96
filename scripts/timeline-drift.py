#!/usr/bin/env python3
"""How far the timeline's time strays from what plays, measured from outside.

Every timeline_tick and timeline_product line of the event stream carries the
timeline's second (time) and the second the media microphone plays
(mic_position). The demo soundtracks are three minutes long and the media
microphone stays at the end once one has played out; from then on what plays
is taken to go on at the wall clock's pace from the last position heard, as a
television would, and each line is timed as it arrives.

  scripts/timeline-drift.py play SECONDS   one recognition, then SECONDS of playback
  scripts/timeline-drift.py jump           recognition, playback jumps ahead, a resync

Runs the app headless on the real clock: "play 600" takes ten minutes.
Prints the worst |time - playing|.
"""

import json
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
APP = ROOT / "build" / "bin" / "quorin"
MEDIA = "72e64335fa113d82ef07bc110cb0c894"
START = 42
JUMP_TO = 150
# The media microphone's last second: the soundtrack's end.
SOUNDTRACK_END = 180


def journey(mode, seconds):
    if mode == "play":
        return f"wait-screen Timeline 60\nwait {seconds}\nquit\n"
    return (
        "wait-screen Timeline 60\n"
        "wait 8\n"
        "drag 195 600 195 420 0.4\n"
        "wait 1\n"
        f"mic media:{MEDIA}@{JUMP_TO}\n"
        "tap-node resync_button\n"
        "wait-text 0:02: 40\n"
        "wait 20\n"
        "quit\n"
    )


def main(argv):
    mode = argv[1] if len(argv) > 1 else "play"
    seconds = int(argv[2]) if len(argv) > 2 else 600
    if mode not in ("play", "jump"):
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as work:
        script = pathlib.Path(work) / "journey"
        script.write_text(journey(mode, seconds))
        app = subprocess.Popen(
            [str(APP), "--headless", "--data-dir", str(pathlib.Path(work) / "data"), "--auto-search",
             "--mic", f"media:{MEDIA}@{START}", "--script", str(script)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        worst, samples, last = 0.0, 0, None
        anchor = None  # (mic position, wall time) of the last line heard unclamped
        jumped = mode == "play"
        for line in app.stdout:
            now = time.monotonic()
            if not line.startswith("{"):
                continue
            event = json.loads(line)
            if event["event"] == "popup":
                print("pop-up:", line.strip())
            if event["event"] not in ("timeline_tick", "timeline_product") or "mic_position" not in event:
                continue
            heard = event["mic_position"]
            if heard < SOUNDTRACK_END - 0.5:
                anchor = (heard, now)
                playing = heard
            elif anchor:
                playing = anchor[0] + (now - anchor[1])
            else:
                continue
            error = event["time"] - playing
            if not jumped:
                # Until the resync answers, the timeline is off by design.
                if heard < JUMP_TO or abs(error) > 30:
                    continue
                jumped = True
            worst = max(worst, abs(error))
            samples += 1
            last = error
        code = app.wait()
    if code != 0:
        print(f"the run failed with code {code}", file=sys.stderr)
    print(f"{mode}: {samples} samples, worst |time - playing| = {worst:.3f} s, last = {last}")
    return 0 if code == 0 and samples else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
