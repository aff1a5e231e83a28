#!/usr/bin/env bash
# Memory over a long designer session in the real main window, on the
# compiler benchmark's project generator (bench/compiler/genproject.py):
# BENCH_VIEWS views of BENCH_CONTROLS controls, all of them opened. Prints
# the resident set, the heap in use, the browser engine's processes and the
# live widgets after the project opened, after 200 and after 1,000 seeded
# actions (saves, view switches, deletions and their undo, events editors
# opened and closed, copies pasted, inspector edits) with the same views,
# and what a view costs opened and gives back closed. Figures and ratios
# only: no targets.
#
#   bench/session/run.sh <build dir>
#
# Knobs (environment): BENCH_VIEWS (default 8), BENCH_CONTROLS (30),
# BENCH_ACTIONS (1000), BENCH_SEED (40), BENCH_KIND (one kind of action
# only: save, switch, delete, undo, events, paste, inspector).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 <build dir>}" && pwd)
source "$here/../benchlib.sh"

bench_build session "$build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$(bench_project "$work" "${BENCH_VIEWS:-8}" "${BENCH_CONTROLS:-30}")
bench_window "$build/bench/session/vantaro_bench_session" "$build/program/" "$project" \
  "${BENCH_ACTIONS:-1000}" "${BENCH_SEED:-40}" ${BENCH_KIND:+"$BENCH_KIND"}
