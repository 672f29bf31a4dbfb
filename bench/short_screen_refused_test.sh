#!/bin/sh
# The score card's benchmark refuses a card built short: on a copy of the
# built bundle whose card script adds none of its story rows, the card says
# it has no rows, and the benchmark must print no figure, exit with 1 and
# name that warning. On the bundle as built the same check passes (no
# benchmark is run: the filter matches none).
#   short_screen_refused_test.sh <score_card_bench> <built bundle>
set -u
bench=$1
bundle=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$bundle" "$work/bundle"
rows="$work/bundle/assets/scripts/score_card_rows.lua"
sed 's/^function rows.AddStory(card, top)$/&\n  do return end/' "$bundle/assets/scripts/score_card_rows.lua" >"$rows"
if ! grep -q "do return end" "$rows"; then
  echo "the card script no longer has rows.AddStory; this test must follow it"
  exit 1
fi
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=0 ZV_BENCH_DIR="$work"

ZV_BENCH_BUNDLE="$work/bundle" "$bench" --benchmark_filter=NONE >"$work/short.txt" 2>&1
status=$?
if [ $status -ne 1 ] || ! grep -q "a warning line while the dialog opened: Warning: the score card has no" "$work/short.txt" ||
  grep -q "score card / plain dialog" "$work/short.txt"; then
  echo "the card built short was not refused (exit $status):"
  cat "$work/short.txt"
  exit 1
fi

"$bench" --benchmark_filter=NONE >"$work/whole.txt" 2>&1
status=$?
if [ $status -ne 0 ] || grep -q "no figures" "$work/whole.txt"; then
  echo "the card as built was refused (exit $status):"
  cat "$work/whole.txt"
  exit 1
fi
echo "refused the short card; accepted the whole one"
