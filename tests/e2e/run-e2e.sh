#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# Runs a command on a desktop of its own: a virtual X display (Xvfb) managed
# by openbox, and a private D-Bus session with the accessibility bus, so that
# the end-to-end tests can start the program, read it through AT-SPI and type
# into it without touching any other session of the machine.
#
#   run-e2e.sh <log folder> <command> [<argument>...]
#
# Whatever happens, every process started here is ended on exit.
set -euo pipefail

if (($# < 2)); then
    echo "usage: run-e2e.sh <log folder> <command> [<argument>...]" >&2
    exit 2
fi
logs=$1
shift
mkdir -p "$logs"

for tool in Xvfb openbox dbus-daemon xprop /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "run-e2e.sh: $tool is missing; scripts/install-deps installs it" >&2
        exit 2
    fi
done

scratch=$(mktemp -d)
pids=()

cleanup() {
    local status=$?
    # Last started, first ended: the accessibility bus before D-Bus, openbox
    # before the display it runs on.
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill -TERM "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Polls a condition for up to 20 s; a loaded machine may need that long.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 200); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    echo "run-e2e.sh: gave up waiting for $what" >&2
    for log in "$logs"/*.log; do
        [[ -s $log ]] && { echo "--- $log"; cat "$log"; } >&2
    done
    return 1
}

display_written() { (($(wc -l <"$scratch/display") > 0)); }
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
bus_listening() { [[ -S $scratch/bus ]]; }
# Asks without activating the service, so that D-Bus starts no second launcher.
accessibility_bus_running() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# -displayfd lets the server take the first free display number.
: >"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
    >"$logs/xvfb.log" 2>&1 &
pids+=($!)
wait_for "the X server" display_written
export DISPLAY=":$(head -n 1 "$scratch/display")"

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

openbox --config-file "$(dirname "$0")/openbox-rc.xml" >"$logs/openbox.log" 2>&1 &
pids+=($!)
wait_for "openbox" window_manager_running

dbus-daemon --session --nofork --nopidfile --address="unix:path=$scratch/bus" \
    >"$logs/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/bus
wait_for "the D-Bus session" bus_listening

# The launcher runs the accessibility bus; the AT-SPI registry on it is
# started by D-Bus activation when the first client asks for it, and ends
# with that bus.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$logs/at-spi.log" 2>&1 &
pids+=($!)
wait_for "the accessibility bus" accessibility_bus_running

# In the background, so that a signal to this script ends the run at once.
"$@" &
pids+=($!)
wait "$!"
