#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Starts the program under a Wayland session, as KDE Plasma's or Sway's: a
# headless weston compositor with XWayland. The program must run on X11
# there, where a window can place itself, unless the user chose a platform;
# without an X display it runs on Wayland.
#
#   wayland-session.sh <log folder> <program>
set -euo pipefail

if (($# != 2)); then
    echo "usage: wayland-session.sh <log folder> <program>" >&2
    exit 2
fi
logs=$1
program=$2
mkdir -p "$logs"
for tool in weston Xwayland xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "wayland-session.sh: $tool is missing; scripts/install-deps installs it" >&2
        exit 2
    fi
done

scratch=$(mktemp -d)
pids=()
cleanup() {
    local status=$? pid
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
export XDG_SESSION_TYPE=wayland LANG=C LC_ALL=C

weston --backend=headless-backend.so --xwayland --socket=wayland-e2e --width=1280 \
    --height=1024 >"$logs/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$logs/weston.log")
    [[ -n $display && -S $XDG_RUNTIME_DIR/wayland-e2e ]] && break
    sleep 0.1
done
if [[ -z $display ]]; then
    echo "wayland-session.sh: weston started no XWayland" >&2
    cat "$logs/weston.log" >&2
    exit 1
fi
export WAYLAND_DISPLAY=wayland-e2e

failures=0
# Starts the program with the given environment changes and tells whether it
# opened an X window on XWayland; it must still be running after a while.
check() {
    local name=$1 expected=$2 pid found=no
    shift 2
    env "$@" "$program" >"$logs/$name.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 50); do
        if DISPLAY=$display xdotool search --pid "$pid" --name '^Form1$' >/dev/null 2>&1; then
            found=yes
            break
        fi
        sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "FAIL $name: the program ended" >&2
        cat "$logs/$name.log" >&2
        failures=$((failures + 1))
        return
    fi
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    if [[ $found != "$expected" ]]; then
        echo "FAIL $name: an X window: $found, expected $expected" >&2
        cat "$logs/$name.log" >&2
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check on_xwayland_by_default yes DISPLAY="$display"
check the_users_wayland_stands no DISPLAY="$display" QT_QPA_PLATFORM=wayland
check wayland_without_an_x_display no
exit $((failures > 0))
