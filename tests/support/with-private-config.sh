#!/bin/sh
# Runs one test with a configuration folder of its own, made for this run and
# removed after it, so that no run sees settings an earlier run left behind
# and no test writes into the build tree.
config=$(mktemp -d "${TMPDIR:-/tmp}/r209-test-config.XXXXXX") || exit 1
trap 'rm -rf "$config"' EXIT
trap 'exit 130' INT TERM
XDG_CONFIG_HOME=$config "$@"
