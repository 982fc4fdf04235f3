#!/usr/bin/env bash
# Makes stream.ts, the simulator's live stream: one second of an MPEG transport stream (MPEG-2
# video of Debian ffmpeg's test picture, MPEG audio of a tone), about 40 KB. Run once; the file
# is kept beside this script.
set -euo pipefail
cd "$(dirname "$0")"
ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc=size=160x90:rate=25" -f lavfi -i "sine=frequency=440:sample_rate=48000" \
    -t 1 -c:v mpeg2video -b:v 150k -c:a mp2 -b:a 64k -metadata service_name="Kanalino test" \
    -f mpegts stream.ts
