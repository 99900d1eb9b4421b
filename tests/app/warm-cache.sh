#!/usr/bin/env bash
# warm-cache.sh PROGRAM WORKDIR: a headless script from the launch scene reaches the game scene after
# the same script time whether the cache folder is empty or already holds the rasters of a run before.
set -u
program=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
printf 'frames 10\nexpect GameManager GameManager.gameStatus == 0\n' > "$work/script.txt"
for run in cold warm; do
  "$program" --headless --data-dir "$work/data" --cache-dir "$work/cache" --probe-url http://127.0.0.1:9/ \
    --script "$work/script.txt" > "$work/out-$run" 2> "$work/err-$run"
  status=$?
  if [[ $status != 0 ]]; then
    echo "the $run run exited with status $status"; cat "$work/err-$run"; exit 1
  fi
done
[[ -n "$(ls -A "$work/cache/rasters" 2>/dev/null)" ]] || { echo "the first run left no rasters: nothing was warm"; exit 1; }
echo "cold and warm cache: the game scene is there after ten frames"
