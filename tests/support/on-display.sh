#!/bin/sh
# Runs a test meant for a real X server. Without one (no DISPLAY) the test is
# reported as not run, unless R209_DISPLAY_REQUIRED is set, as the test
# preset "display" sets it (running under xvfb-run): there it fails.
if [ -z "$DISPLAY" ]; then
    if [ -n "$R209_DISPLAY_REQUIRED" ]; then
        echo "Sem DISPLAY: este teste precisa de um servidor X (xvfb-run)." >&2
        exit 1
    fi
    echo "Sem DISPLAY: teste de tela não executado (use xvfb-run e o preset display)." >&2
    exit 77
fi
exec "$@"
