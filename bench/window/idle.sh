#!/usr/bin/env bash
# Processor time of 20 s in a real window under Xvfb: the game on its home screen, paused, in a settings
# panel and in a run (the character hanging, the chain scrolling), against an empty SDL2 window that
# presents at the same rate. Each figure is the difference between a 22 s and a 2 s session, so start-up
# and shutdown cancel out.
#
#   bench/window/idle.sh [build dir, default build/release]   (SDL_RENDER_DRIVER picks the renderer)
set -euo pipefail
build=${1:-build/release}
game=$build/app/quillabee
empty=$build/bench/window/empty_window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpu() {  # user+system seconds of one command under its own Xvfb
    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -f "%U %S" -o "$work/t" "$@" >/dev/null 2>&1 || true
    awk '{ printf "%.2f", $1 + $2 }' "$work/t"
}

game_cpu() {  # $1: script lines before the wait, $2: seconds to wait
    printf '%bseconds %s\n' "$1" "$2" >"$work/s.txt"
    cpu "$game" --script "$work/s.txt" --data-dir "$work/data" --probe-url http://127.0.0.1:9/
}

steady() {  # the 20 s of a game session
    local long short
    long=$(game_cpu "$1" 22)
    short=$(game_cpu "$1" 2)
    awk -v a="$long" -v b="$short" 'BEGIN { printf "%.2f", a - b }'
}

empty_steady() {  # $1: frames per second
    local long short
    long=$(cpu "$empty" --fps "$1" --seconds 22)
    short=$(cpu "$empty" --fps "$1" --seconds 2)
    awk -v a="$long" -v b="$short" 'BEGIN { printf "%.2f", a - b }'
}

home=$(steady 'frames 60\n')
paused=$(steady 'frames 60\nkey space\nseconds 0.5\nkey p\n')
settings=$(steady 'frames 60\npress Canvas/Menu/BottomPanel/SettingsButton\n')
run=$(steady 'frames 60\nkey space\n')
empty60=$(empty_steady 60)
empty10=$(empty_steady 10)
echo "processor seconds over 20 s (renderer: ${SDL_RENDER_DRIVER:-default})"
echo "  empty window at 60 frames/s: $empty60"
echo "  empty window at 10 frames/s: $empty10"
awk -v g="$home" -v e="$empty60" 'BEGIN { printf "  home screen (60 frames/s):   %s  (%.1fx the empty window)\n", g, g / e }'
awk -v g="$paused" -v e="$empty10" 'BEGIN { printf "  paused run (10 frames/s):    %s  (%.1fx)\n", g, g / e }'
awk -v g="$settings" -v e="$empty10" 'BEGIN { printf "  settings panel (10 frames/s): %s  (%.1fx)\n", g, g / e }'
awk -v g="$run" -v e="$empty60" 'BEGIN { printf "  a run (60 frames/s):         %s  (%.1fx)\n", g, g / e }'
