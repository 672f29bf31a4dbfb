#!/bin/bash
# A long drawn run of the built game on random input with memory warnings,
# on demand: the resident memory every few thousand frames, to see whether
# it holds flat. Headless on the virtual clock (16 ms a frame) with a fixed
# seed, so that a run repeats; a frame is kept every 20,000 frames.
#
#   bench/memory_soak.sh <build folder> <output folder> [frames] [seed]
#
# The input: a tap (now and then a drag) at a random point every 0.2 to
# 0.9 s of game time, and a memory warning every 8 to 12 s. The output
# folder gets the input, the game's output, the frames and soak.txt with one
# line per sample ("rss <frame> <resident KiB> <heap in use KiB> <heap free
# KiB> <peak KiB since the sample before>", rss_sample_preload.cpp), then the
# spread of the resident memory and of the peaks from 20,000 frames on.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
frames=${3:-100000}
seed=${4:-1}
here=$(dirname "$(realpath "$0")")

mkdir -p "$out"
rm -rf "$out/home" "$out"/*.png
c++ -std=c++17 -O2 -shared -fPIC -o "$out/rss_sample.so" "$here/rss_sample_preload.cpp" -ldl

awk -v seed="$seed" -v end=$((frames * 16)) 'BEGIN {
  srand(seed)
  warn = 10000
  for (t = 1000; t < end; t += 200 + int(rand() * 700)) {
    x = int(rand() * 480); y = int(rand() * 360); hold = 40 + int(rand() * 120)
    printf "%d down 1 %d %d\n", t, x, y
    if (rand() < 0.2) {
      dx = int(rand() * 160) - 80; dy = int(rand() * 120) - 60
      for (s = 1; s <= 3; s++) printf "%d move 1 %d %d\n", t + s * hold / 4, x + dx * s / 3, y + dy * s / 3
      x += dx; y += dy
    }
    printf "%d up 1 %d %d\n", t + hold, x, y
    if (t >= warn) { printf "%d memory-warning\n", t + hold + 20; warn += 8000 + int(rand() * 4000) }
  }
  for (f = 20000; f <= end / 16; f += 20000) printf "%d screenshot soak_%d\n", f * 16 - 40, f
}' | sort -n -s -k1,1 > "$out/input.txt"

SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null HOSTKIT_DRAW=1 HOSTKIT_VIRTUAL_CLOCK=16 \
  HOSTKIT_FRAME_LIMIT="$frames" HOSTKIT_RANDOM_SEED="$seed" HOSTKIT_NETWORK=0 HOSTKIT_HOME="$out/home" \
  HOSTKIT_BUNDLE="$build/bundle" HOSTKIT_INPUT="$out/input.txt" HOSTKIT_SCREENSHOT="$out/last.png" \
  LD_PRELOAD="$out/rss_sample.so" "$build/src/spindrell" > "$out/output.txt" 2>&1 || echo "the game ended with $?"

grep '^rss ' "$out/output.txt" > "$out/soak.txt" || true
# From 20,000 frames on: the spread (largest over smallest) of the resident
# memory at the samples and of the peaks between them.
awk '$2 >= 20000 { for (c = 3; c <= 6; c += 3) { if (!lo[c] || $c < lo[c]) lo[c] = $c; if ($c > hi[c]) hi[c] = $c } }
     END { if (lo[3]) printf "from 20,000 frames on: resident %.0f to %.0f MiB (spread %.1f %%), peaks %.0f to %.0f MiB (spread %.1f %%)\n",
             lo[3] / 1024, hi[3] / 1024, (hi[3] / lo[3] - 1) * 100, lo[6] / 1024, hi[6] / 1024, (hi[6] / lo[6] - 1) * 100 }' \
  "$out/soak.txt" | tee -a "$out/soak.txt"
