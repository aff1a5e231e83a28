#!/usr/bin/env bash
# The designer over the compiler benchmark's project (bench/compiler/
# genproject.py: 100 views and 4 dialogs of 30 controls, 4 frames), against
# loading the same project in the model alone. Prints the medians of: the
# model's load, opening the project in the environment until its start view
# has painted, and dragging a selection across the surface (frames per
# second).
#
#   bench/designer/run.sh <build dir>
#
# Knobs (environment): BENCH_ROUNDS (default 5), BENCH_VIEWS (100),
# BENCH_CONTROLS (30). Targets: open and paint at most 1 s and at most five
# times the model's load; the drag at 30 frames per second or better.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 <build dir>}" && pwd)
source "$here/../benchlib.sh"

bench_build designer "$build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$(bench_project "$work" "${BENCH_VIEWS:-100}" "${BENCH_CONTROLS:-30}")
bench_window "$build/bench/designer/vantaro_bench_designer" "$build/program/" "$project" "${BENCH_ROUNDS:-5}"
