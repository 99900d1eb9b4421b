#!/usr/bin/env bash
# The windowed game beside an empty SDL2 window (accelerated renderer, vsync, cleared and presented every
# frame), both under their own Xvfb at 540x960, in interleaved pairs; prints the medians and the ratios.
# What each figure is: bench/window/README.md.
#
#   bench/window/compare.sh [options] [build dir, default build/release]
#     --pairs N          pairs of sessions per drawing path (default 9)
#     --seconds S        the steady window of each session (default 20)
#     --play-seconds S   the play-through in the window, for frame times (default 300: 18,000 frames)
#     --renderers LIST   drawing paths of the game, comma-separated (default software,gpu,auto)
#     --no-headless      leave out the headless play-through (game_bench steady --draw)
#     --keep DIR         keep every session's files (logs, present logs, readings) in DIR
#     --quick            smoke run: 1 pair of 2 s, a 5 s play-through, 600 headless frames
#
# Needs Xvfb (tools/install-deps) and the release build of quillabee, empty_window, libpresent_log.so
# and game_bench: cmake --preset release && cmake --build --preset release -j5
set -euo pipefail

pairs=9 seconds=20 play=300 renderers=software,gpu,auto headless=1 keep="" headlessFrames=18000
build=build/release
while (($#)); do
    case $1 in
        --pairs) pairs=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --play-seconds) play=$2; shift 2 ;;
        --renderers) renderers=$2; shift 2 ;;
        --no-headless) headless=0; shift ;;
        --keep) keep=$2; shift 2 ;;
        --quick) pairs=1 seconds=2 play=5 headlessFrames=600; shift ;;
        -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done

game=$build/app/quillabee
empty=$build/bench/window/empty_window
shim=$(cd "$(dirname "$build/bench/window/libpresent_log.so")" 2>/dev/null && pwd)/libpresent_log.so
gameBench=$build/bench/game/game_bench
for f in "$game" "$empty" "$shim"; do
    [[ -x $f || -f $f ]] || { echo "compare.sh: $f is missing; build the release preset first" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "compare.sh: Xvfb is missing (tools/install-deps installs it)" >&2; exit 2; }

if [[ -n $keep ]]; then
    mkdir -p "$keep"
    work=$(cd "$keep" && pwd)
else
    work=$(mktemp -d)
fi
xpid=""
cleanup() {
    [[ -n $xpid ]] && kill "$xpid" 2>/dev/null || true
    if [[ -z $keep ]]; then rm -rf "$work"; fi
}
trap cleanup EXIT
tick=$(getconf CLK_TCK)
# The drawing path is chosen below, never inherited from the caller's environment.
unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

# Whether the game has --renderer; without it, SDL_RENDER_DRIVER gives the older build's paths: opengl is
# the accelerated renderer, software SDL's own, and no setting lets the game choose.
hasRendererFlag=0
"$game" --help 2>/dev/null | grep -q -- '--renderer' && hasRendererFlag=1

rendererCommand() {  # $1 drawing path: prints "env" arguments that select it, one a line
    if ((hasRendererFlag)); then
        echo "--renderer"; echo "$1"
        return
    fi
    case $1 in
        gpu) echo "SDL_RENDER_DRIVER=opengl" ;;
        software) echo "SDL_RENDER_DRIVER=software" ;;
        auto) ;;
        *) echo "compare.sh: unknown drawing path $1" >&2; exit 2 ;;
    esac
}

startX() {  # an Xvfb of our own on a free display, so that its pid (and processor time) is known
    local n
    for n in $(seq 70 199); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 540x960x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
        xpid=$!
        for _ in $(seq 100); do
            [[ -e /tmp/.X11-unix/X$n ]] && { display=":$n"; return; }
            kill -0 "$xpid" 2>/dev/null || break
            sleep 0.05
        done
        kill "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
        xpid=""
    done
    echo "compare.sh: no Xvfb display could be started" >&2
    exit 2
}

stopX() {
    kill "$xpid" 2>/dev/null || true
    wait "$xpid" 2>/dev/null || true
    xpid=""
}

ticks() {  # utime + stime of a process, all its threads, in clock ticks
    local s
    s=$(<"/proc/$1/stat")
    s=${s##*) }
    local -a f
    read -ra f <<<"$s"
    echo $((f[11] + f[12]))
}

# One program in a fresh Xvfb. Its standard output is watched: at each "mark" line the wall clock, the
# processor ticks of the program and of the X server, and the program's peak memory are read.
# $1: the files' prefix; then "env" arguments (VAR=value ... program args).
session() {
    local out=$1
    shift
    startX
    rm -f "$out.fifo"
    mkfifo "$out.fifo"
    (
        printf '%s\n' "${EPOCHREALTIME//[.,]/}" >"$out.launch"
        exec env DISPLAY="$display" LD_PRELOAD="$shim" QB_PRESENT_LOG="$out.frames" "$@"
    ) >"$out.fifo" 2>"$out.err" &
    local pid=$! line
    : >"$out.marks"
    while IFS= read -r line; do
        [[ $line == mark ]] || continue
        local hwm
        hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
        echo "${EPOCHREALTIME//[.,]/} $(ticks "$pid") $(ticks "$xpid") $hwm" >>"$out.marks"
    done <"$out.fifo"
    wait "$pid" || echo "compare.sh: $(basename "$out") ended with status $? (see $out.err)" >&2
    stopX
    rm -f "$out.fifo"
}

gameSession() {  # $1 prefix, $2 drawing path, $3 script, $4 data folder (cache inside it)
    local -a select=() envs=() args=()
    mapfile -t select < <(rendererCommand "$2")
    if ((hasRendererFlag)); then args=("${select[@]}"); else envs=("${select[@]}"); fi
    session "$1" "${envs[@]}" "$game" "${args[@]}" --script "$3" --data-dir "$4/data" --cache-dir "$4/cache" \
        --probe-url http://127.0.0.1:9/
}

# Scripts: a steady window between two "mark" lines, after the game has settled.
printf 'seconds 3\nprint mark\nseconds %s\nprint mark\nquit\n' "$seconds" >"$work/home.txt"
printf 'seconds 2\nkey space\nseconds 1\nprint mark\nseconds %s\nprint mark\nquit\n' "$seconds" >"$work/run.txt"
{
    # Runs of taps every 0.3 s (the character dies sooner or later: the game-over panels show), then home.
    printf 'seconds 2\nprint mark\n'
    for _ in $(seq $(((${play%.*} + 7) / 8))); do
        printf 'key space\n'
        for _ in $(seq 20); do printf 'seconds 0.3\nkey space\n'; done
        printf 'seconds 1\ncall GameManager GameManager.Refresh\nseconds 1\n'
    done
    printf 'print mark\nquit\n'
} >"$work/play.txt"

# Results: one file per figure, one value a line.
record() { echo "$2" >>"$work/r.$1"; }

steadyFigures() {  # $1 prefix, $2 figure name: CPU per frame (ms), CPU s/s, frames/s, peak memory (MiB)
    local out=$1
    [[ $(wc -l <"$out.marks") -ge 2 ]] || { echo "compare.sh: $(basename "$out") gave no readings" >&2; return; }
    local line
    line=$(awk -v tick="$tick" -v frames="$out.frames" '
        NR == 1 { w1 = $1; c1 = $2; x1 = $3 }
        NR == 2 { w2 = $1; c2 = $2; x2 = $3; hwm = $4 }
        END {
            n = 0
            while ((getline l < frames) > 0) { split(l, f, " "); if (f[1] > w1 && f[1] <= w2) n++ }
            cpu = (c2 - c1 + x2 - x1) / tick; wall = (w2 - w1) / 1e6
            printf "%s %.3f %.1f %.1f", (n > 0 ? sprintf("%.3f", cpu * 1000 / n) : "none"), cpu / wall, n / wall, hwm / 1024
        }' "$out.marks")
    local perFrame perSecond fps mib
    read -r perFrame perSecond fps mib <<<"$line"
    [[ $perFrame == none ]] || record "$2.cpuframe" "$perFrame"  # nothing presented: no per-frame figure
    record "$2.cpus" "$perSecond"
    record "$2.fps" "$fps"
    record "$2.mem" "$mib"
}

milestone() {  # $1 prefix, $2 log text, $3 figure: ms from the launch to the milestone's wall clock
    local us launch
    us=$(sed -n "s/^.*$2: .*(wall \([0-9]*\) us).*$/\1/p" "$1.err" | head -1)
    launch=$(<"$1.launch")
    [[ -n $us ]] && record "$3" "$(awk -v a="$us" -v b="$launch" 'BEGIN { printf "%.1f", (a - b) / 1000 }')"
}

IFS=, read -ra paths <<<"$renderers"
echo "compare.sh: $pairs pairs of ${seconds} s for ${paths[*]}; the game $( ((hasRendererFlag)) && echo "has --renderer" || echo "has no --renderer: SDL_RENDER_DRIVER picks the path")"
for pair in $(seq "$pairs"); do
    for r in "${paths[@]}"; do
        p="$work/$pair-$r"
        rm -rf "$p.dir"
        mkdir -p "$p.dir"
        gameSession "$p-home" "$r" "$work/home.txt" "$p.dir"  # first start: empty data and cache folders
        steadyFigures "$p-home" "game.$r.home"
        milestone "$p-home" "first present" "game.$r.present1"
        milestone "$p-home" "home screen drawn" "game.$r.home1"
        session "$p-empty" "$empty" --seconds $((3 + ${seconds%.*} + 1)) --marks "3,$(awk -v s="$seconds" 'BEGIN { print 3 + s }')"
        steadyFigures "$p-empty" "empty.$r"
        milestone "$p-empty" "first present" "empty.$r.present"
        gameSession "$p-run" "$r" "$work/run.txt" "$p.dir"  # second start: the same folders
        steadyFigures "$p-run" "game.$r.run"
        milestone "$p-run" "first present" "game.$r.present2"
        milestone "$p-run" "home screen drawn" "game.$r.home2"
        echo "  pair $pair, $r: done"
    done
done

frameFigures() {  # $1 prefix, $2 figure: the longest frame and the frames over 16 ms between the marks
    local out=$1
    [[ $(wc -l <"$out.marks") -ge 2 ]] || { echo "compare.sh: $(basename "$out") gave no readings" >&2; return; }
    awk -v frames="$out.frames" '
        NR == 1 { w1 = $1 } NR == 2 { w2 = $1 }
        END {
            n = 0; over = 0; worst = 0
            while ((getline l < frames) > 0) {
                split(l, f, " ")
                if (f[1] <= w1 || f[1] > w2) continue
                n++; if (f[2] > 16000) over++; if (f[2] > worst) worst = f[2]
            }
            printf "%d %.1f %d\n", n, worst / 1000, over
        }' "$out.marks" >"$work/r.$2"
}

if ((${play%.*} > 0)); then
    for r in "${paths[@]}"; do
        rm -rf "$work/play-$r.dir"
        mkdir -p "$work/play-$r.dir"
        gameSession "$work/play-$r" "$r" "$work/play.txt" "$work/play-$r.dir"
        frameFigures "$work/play-$r" "play.$r"
        echo "  play-through, $r: done"
    done
fi

if ((headless)) && [[ -x $gameBench ]]; then
    "$gameBench" steady --draw --frames "$headlessFrames" --slow 16 --margin -0.45 --horizon 0.05 >"$work/headless.txt" 2>&1 || true
    # Frame 0 is the start (the scene loads in it); the rest is the play-through.
    awk '/^slow frame/ && $3 != "0" { n++; ms = $7 + 0; if (ms > worst) worst = ms }
         /^frame ms:/ { median = $4 + 0 }
         END { printf "%s %.1f %d\n", median, worst, n }' "$work/headless.txt" >"$work/r.headless"
fi

median() {  # of the values in file $1, or "-"
    [[ -s $1 ]] || { echo "-"; return; }
    sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2fx", a / b }'; }
diff() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%+.1f", a - b }'; }

row() { printf '| %-44s | %-12s | %-12s | %-10s |\n' "$@"; }

echo
echo "Medians of $pairs interleaved pairs, ${seconds} s steady windows, 540x960 under Xvfb ($(date -u +%Y-%m-%dT%H:%MZ))"
for r in "${paths[@]}"; do
    e="$work/r.empty.$r"
    echo
    echo "drawing path: $r"
    row "figure" "game" "empty window" "ratio"
    row "--------------------------------------------" "------------" "------------" "----------"
    for scene in home run; do
        g=$(median "$work/r.game.$r.$scene.cpuframe") m=$(median "$e.cpuframe")
        row "CPU per frame, $scene (client + X), ms" "$g" "$m" "$(ratio "$g" "$m")"
    done
    cat "$work/r.game.$r.home.mem" "$work/r.game.$r.run.mem" >"$work/r.game.$r.mem" 2>/dev/null || true
    g=$(median "$work/r.game.$r.mem") m=$(median "$e.mem")
    row "peak memory (VmHWM), MiB" "$g" "$m" "$(diff "$g" "$m")"
    m=$(median "$e.present")
    g=$(median "$work/r.game.$r.present1")
    row "start to first present, first start, ms" "$g" "$m" "$(diff "$g" "$m")"
    g=$(median "$work/r.game.$r.present2")
    row "start to first present, second start, ms" "$g" "$m" "$(diff "$g" "$m")"
    row "start to home screen drawn, first start, ms" "$(median "$work/r.game.$r.home1")" "" ""
    row "start to home screen drawn, second start, ms" "$(median "$work/r.game.$r.home2")" "" ""
    g=$(median "$work/r.game.$r.home.cpus") m=$(median "$e.cpus")
    row "idle home screen, CPU s/s (client + X)" "$g" "$m" "$(ratio "$g" "$m")"
    row "idle home screen, frames/s" "$(median "$work/r.game.$r.home.fps")" "$(median "$e.fps")" ""
    g=$(median "$work/r.game.$r.run.fps")
    row "a run, frames/s" "$g" "" ""
    if [[ -s $work/r.play.$r ]]; then
        read -r n worst over <"$work/r.play.$r"
        row "play-through in the window: frames" "$n" "" ""
        row "  longest frame, ms" "$worst" "" ""
        row "  frames over 16 ms" "$over" "" ""
    fi
done
if [[ -s $work/r.headless ]]; then
    read -r medianMs worst over <"$work/r.headless"
    echo
    echo "headless play-through at 1080x1920 (game_bench steady --draw --frames $headlessFrames --slow 16 --margin -0.45 --horizon 0.05):"
    echo "  median frame $medianMs ms, longest after the first frame $worst ms, frames over 16 ms after the first: $over"
fi
[[ -n $keep ]] && echo "session files kept in $work"
exit 0
