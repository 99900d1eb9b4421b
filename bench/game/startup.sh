#!/usr/bin/env bash
# Time from process start to the first drawn frame, measured on the whole process (exit included):
#   1. straight into the game scene: quillabee --headless --scene SampleScene --frames 1, with a fresh
#      data folder each time (a new player) and with one kept from the previous run;
#   2. the default start: the launch scene until the first frame in which the game scene is active.
# Uses hyperfine when installed, else a loop over date +%s%N.
#   bench/game/startup.sh [path/to/quillabee] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/h-bench/app/quillabee}
runs=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fresh="$work/fresh" kept="$work/kept"
mkdir -p "$kept"

measure() {  # name, prepare command, command
    if command -v hyperfine >/dev/null; then
        hyperfine -N --style basic --warmup 3 --runs "$runs" --prepare "$2" -n "$1" "$3" 2>&1 \
            | grep -E "Time|Range|±" || true
    else
        local total=0 min=999999 max=0
        for _ in $(seq "$runs"); do
            bash -c "$2"
            local t0 t1 ms
            t0=$(date +%s%N); bash -c "$3" >/dev/null 2>&1; t1=$(date +%s%N)
            ms=$(( (t1 - t0) / 1000000 ))
            total=$((total + ms)); (( ms < min )) && min=$ms; (( ms > max )) && max=$ms
        done
        echo "$1: mean $((total / runs)) ms, min $min ms, max $max ms over $runs runs"
    fi
}

echo "== game scene, first frame (fresh store)"
measure "SampleScene fresh" "rm -rf $fresh" "$bin --headless --scene SampleScene --frames 1 --data-dir $fresh"
echo "== game scene, first frame (store kept)"
measure "SampleScene kept" "true" "$bin --headless --scene SampleScene --frames 1 --data-dir $kept"

# How many frames the launch scene takes until the game scene is active: the first N at which the
# expect finds GameManager (the script stops with status 2 while it does not exist), worst of 5 tries.
frames=0
for _ in 1 2 3 4 5; do
    for n in $(seq 1 120); do
        printf 'frames %d\nexpect GameManager .name == "GameManager"\n' "$n" > "$work/launch.txt"
        rm -rf "$work/probe"
        if "$bin" --headless --data-dir "$work/probe" --script "$work/launch.txt" >/dev/null 2>&1; then
            (( n > frames )) && frames=$n
            break
        fi
    done
done
echo "== default start: the game scene is active in frame $frames (worst of 5)"
printf 'frames %d\nexpect GameManager .name == "GameManager"\nquit\n' "$frames" > "$work/launch.txt"
measure "Launch to SampleScene" "rm -rf $fresh" "$bin --headless --data-dir $fresh --script $work/launch.txt"
