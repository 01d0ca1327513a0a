#!/bin/sh
# Counts the instructions of one load and run of each program of bench_hscript_vs_lua on each side
# under callgrind, the empty program's subtracted, and prints them with their ratio, HScript / Lua;
# of each family of programs of mod shapes (ModShapes, BroadShapes, KeptApartShapes: labelled
# shapes-, broad-, apart-), also the median, ninth tenth and worst.
#   bench/hscript_vs_lua_count.sh [build dir] [benchmark filter regex, matched after "Instructions/"]
# valgrind 3.19 cannot read the build's split debug information, so a copy without it is run.
set -eu
build=${1:-build}
filter=${2:-.*}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
objcopy --strip-debug "$build/bench/bench_hscript_vs_lua" "$work/bench"
(cd "$work" && valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/cg" \
    ./bench --benchmark_filter="Instructions/($filter|\(empty\))/" >"$work/log" 2>&1) || { cat "$work/log"; exit 1; }
grep -q "ERROR OCCURRED" "$work/log" && grep "ERROR OCCURRED" "$work/log" >&2
# Each dump holds one run: "desc: Trigger: Client Request: <side> <program>" and its total.
for f in $(ls -v "$work"/cg.*); do
    label=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
    total=$(sed -n 's/^totals: //p' "$f")
    [ -n "$label" ] && echo "$label $total"
done | awk '
    { side = $1; name = $2; count[side, name] = $3; if (side == "lua" && name != "(empty)") order[++n] = name }
    END {
        printf "%-20s %14s %14s %7s\n", "program", "Lua 5.4", "HScript", "ratio"
        for (i = 1; i <= n; ++i) {
            p = order[i]
            l = count["lua", p] - count["lua", "(empty)"]
            h = count["hscript", p] - count["hscript", "(empty)"]
            printf "%-20s %14.0f %14.0f %7.2f\n", p, l, h, h / l
            if (match(p, /^[a-z]+-/)) {
                g = substr(p, 1, RLENGTH - 1)
                if (!(g in size)) groups[++ngroups] = g
                r = h / l
                ratios[g, ++size[g]] = r
                within15[g] += r <= 1.5
                within2[g] += r <= 2
            }
        }
        # Each family of programs of mod shapes together: their ratios sorted, the median and the ninth tenth.
        for (x = 1; x <= ngroups; ++x) {
            g = groups[x]
            k = size[g]
            for (i = 1; i <= k; ++i) shapes[i] = ratios[g, i]
            for (i = 2; i <= k; ++i)
                for (j = i; j > 1 && shapes[j - 1] > shapes[j]; --j) { t = shapes[j]; shapes[j] = shapes[j - 1]; shapes[j - 1] = t }
            printf "%s: %d programs, median %.2f, nine in ten under %.2f, worst %.2f; %d within 1.5, %d within 2\n", \
                g, k, shapes[int((k + 1) / 2)], shapes[int(k * 0.9 + 0.999)], shapes[k], within15[g], within2[g]
        }
    }'
