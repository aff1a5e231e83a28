#!/usr/bin/env bash
# The events editor: milliseconds from the request until an object's code is
# drawn in the editor page, for the first editor of a run (its page loads)
# and for the later ones (a warm page is handed over), against the browser
# engine's own first page in the same run.
#
#   bench/editor/run.sh <build dir>
#
# Knobs (environment): BENCH_REPETITIONS (default 10). Targets: the first
# within 1000 ms, every later one within 100 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 <build dir>}" && pwd)

# The bench program, over the project's libraries as built.
source "$here/../benchlib.sh"
bench_build editor "$build"

# The browser engine's own chatter goes to the log; the figures to the screen.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$build/bench/editor/vantaro_bench_editor" "$build/program" "${BENCH_REPETITIONS:-10}" 2>"$log" || status=$?
if ((status != 0)) && [[ -s $log ]]; then
  tail -n 20 "$log" >&2
fi
exit $status
