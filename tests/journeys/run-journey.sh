#!/bin/sh
# Plays one journey as a user's first run would: headless, on the embedded
# demo service, in a data directory made fresh for it, on a Spanish system,
# so that the texts a journey reads are the same on every machine.
# Usage: run-journey.sh QUORIN JOURNEY DATA_DIR
set -eu
if [ $# -ne 3 ]; then
    echo "usage: $0 QUORIN JOURNEY DATA_DIR" >&2
    exit 2
fi
quorin=$1
journey=$2
data=$3
rm -rf "$data"
mkdir -p "$data"
# A journey that needs options of the app's own (the microphone it hears,
# for one) names them on lines of its own that start with "#:".
options=$(sed -n 's/^#: *//p' "$journey" | tr '\n' ' ')
# shellcheck disable=SC2086 # the options are words, split as written
exec env LC_ALL=es_ES.UTF-8 "$quorin" --headless --data-dir "$data" $options --script "$journey"
