#!/usr/bin/env bash
# Starts each real program (pandorim, then tresorin) under a virtual display with a temporary
# home and program folder, waits for its main window, asks it to close, and checks that it
# ended cleanly.
set -u
bin="$1"
src="$2"
# The real program on a real display loads the desktop's system libraries (D-Bus, fonts, X),
# whose process-long allocations vary from run to run; leaks of our own code are the unit
# tests' business, memory errors are still caught here.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$src/tests/support/lsan.supp:print_suppressions=0}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/bin"
cp "$bin/pandorim" "$bin/tresorin" "$bin/dados.mdb" "$bin/fundo.gif" "$work/bin/"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset QT_QPA_PLATFORM
# check <program> <title of its main window>
# Each program runs in a desktop session of its own, with a session message bus as a desktop
# has one. Without one the bus library forks a child to start one; in the sanitized build, on a
# loaded machine, that child was seen never to end, and the program waited for it for ever.
check() {
dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1/bin/$2" > "$1/saida.txt" 2>&1 &
    pid=$!
    shown=0
    for i in $(seq 1 300); do
        if xwininfo -root -tree 2>/dev/null | grep -qF "$3"; then shown=1; break; fi
        if ! kill -0 $pid 2>/dev/null; then break; fi
        sleep 0.2
    done
    if [ $shown -ne 1 ]; then
        echo "$2: a janela principal não apareceu"; cat "$1/saida.txt"
        # Where it was waiting, for whoever reads this failure.
        if kill -0 $pid 2>/dev/null && command -v gdb >/dev/null; then
            gdb -p $pid -batch -ex "thread apply all bt 20" 2>&1 | grep -E "^(Thread|#)"
        fi
        kill -9 $pid 2>/dev/null; exit 1
    fi
    kill -TERM $pid
    for i in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
    if kill -0 $pid 2>/dev/null; then echo "$2: o programa não terminou"; kill -9 $pid; exit 1; fi
    wait $pid; rc=$?
    if [ $rc -ne 0 ]; then echo "$2: saída com código $rc"; cat "$1/saida.txt"; exit 1; fi
    if grep -q "ERROR: AddressSanitizer\|runtime error:" "$1/saida.txt"; then cat "$1/saida.txt"; exit 1; fi
    # The toolkit takes the first thread that uses it for the main thread: never a start-up worker.
    if grep -q "not created in the main() thread" "$1/saida.txt"; then cat "$1/saida.txt"; exit 1; fi
    echo "ok: $2: janela mostrada e programa encerrado"
' _ "$work" "$1" "$2"
}

# Two virtual displays started at once can race for one display number; only a display that
# failed to start, or that the program could not reach, is tried again.
run() {
    for attempt in 1 2 3; do
        out=$(check "$@" 2>&1)
        rc=$?
        echo "$out"
        if [ $rc -eq 0 ] || ! grep -q "xvfb-run: error\|could not connect to display" <<<"$out"; then
            return $rc
        fi
        sleep 1
    done
    return 1
}

run pandorim "123 - Quintavo" && run tresorin "Gerenciador de backup"
