#!/usr/bin/env bash
# repeat.sh PROGRAM SCRIPT WORKDIR: runs the same script three times from fresh data folders, twice with
# one seed and clock and once with another seed. Passes when the first two print exactly the same end
# state and the third does not (so the comparison sees what the seed does).
set -u
program=$1 script=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
run() {
  "$program" --headless --scene SampleScene --seed "$1" --clock 2026-05-07T09:00:00 --data-dir "$work/data-$2" \
    --cache-dir "$work/cache-$2" --probe-url http://127.0.0.1:9/ --script "$script" > "$work/out-$2" 2> "$work/err-$2"
  local status=$?
  if [[ $status != 0 ]]; then
    echo "run $2 exited with status $status"; cat "$work/err-$2"; exit 1
  fi
}
run 7 a
run 7 b
run 8 c
if ! cmp -s "$work/out-a" "$work/out-b"; then
  echo "the same seed and clock gave different end states:"
  diff <(tr ',' '\n' < "$work/out-a") <(tr ',' '\n' < "$work/out-b") | head -40
  exit 1
fi
if cmp -s "$work/out-a" "$work/out-c"; then
  echo "another seed gave the same end state: the script does not show what the seed does"
  exit 1
fi
echo "same seed and clock, same end state ($(wc -c < "$work/out-a") bytes compared)"
