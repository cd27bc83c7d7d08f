#!/usr/bin/env bash
# Runs a command (a script check, a benchmark) with a home, configuration, data, state, cache
# and runtime folder and a temporary folder of its own, all in one fresh folder under the
# system's temporary folder that goes when the command ends, with whatever it left there: the
# command touches nothing of the user's. The QtTest programs do the same for themselves
# (tests/support/environment.cpp).
set -u
pasta=$(mktemp -d "${TMPDIR:-/tmp}/pandorim-isolado-XXXXXX") || exit 1
trap 'chmod -R u+rwx "$pasta" 2>/dev/null; rm -rf "$pasta"' EXIT
trap 'exit 1' HUP INT TERM
casa="$pasta/casa"
mkdir -p "$casa/.config" "$casa/.local/share" "$casa/.local/state" "$casa/.cache" "$pasta/tmp" &&
    mkdir -m 700 "$pasta/execucao" || exit 1
export HOME="$casa" XDG_CONFIG_HOME="$casa/.config" XDG_DATA_HOME="$casa/.local/share" \
    XDG_STATE_HOME="$casa/.local/state" XDG_CACHE_HOME="$casa/.cache" \
    XDG_RUNTIME_DIR="$pasta/execucao" TMPDIR="$pasta/tmp" SQLITE_TMPDIR="$pasta/tmp"
"$@"
