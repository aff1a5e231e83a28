#!/usr/bin/env bash
# A large AI answer streamed into the panels that show it as text (the
# translation editor of the languages panel, the code generation panel):
# the longest time the window did not answer while an answer of a megabyte
# on one line came in 4 KB pieces, against one layout of the same text in
# the same editor, measured in the same run.
#
#   bench/aianswers/run.sh <build dir>
#
# Knobs (environment): BENCH_ROUNDS (default 3), BENCH_CHARS (1048576).
# Target: the window never still for longer than three layouts of the whole
# answer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 <build dir>}" && pwd)
source "$here/../benchlib.sh"

bench_build aianswers "$build"
bench_window "$build/bench/aianswers/vantaro_bench_aianswers" "$build/program/" "${BENCH_ROUNDS:-3}" \
  "${BENCH_CHARS:-1048576}"
