#!/bin/sh
# Runs one test with a configuration folder of its own, made for this run and
# removed after it, so that no run sees settings an earlier run left behind
# and no test writes into the build tree; and with no printer in reach.
config=$(mktemp -d "${TMPDIR:-/tmp}/r209-test-config.XXXXXX") || exit 1
trap 'rm -rf "$config"' EXIT
trap 'exit 130' INT TERM
# No printer of the machine is in reach: the CUPS client looks for its
# server at a socket that does not exist, so Qt lists no printers, and
# whatever a test prints goes to the file it chose, never to paper.
unset PRINTER LPDEST
XDG_CONFIG_HOME=$config CUPS_SERVER=$config/no-printers.sock "$@"
