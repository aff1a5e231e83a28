#!/usr/bin/env bash
# Runs every benchmark of the repository over a built tree and prints their
# figures: each bench/<name>/run.sh, given the build folder, in name order.
# A benchmark prints ratios against a baseline measured in the same run, so
# its figures travel between machines. Exit status: 1 when any benchmark
# failed to run (missed targets are reported, not failed).
#
#   tools/run-benchmarks.sh <build dir>          (what `make bench` calls)
#   tools/run-benchmarks.sh <build dir> <name>   only bench/<name>
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 <build dir> [benchmark]}
[[ -d $build ]] || { echo "No build folder '$build'; run make build first." >&2; exit 1; }
build=$(cd "$build" && pwd)
only=${2:-}

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
failed=()
ran=0
for runner in bench/*/run.sh; do
  [[ -f $runner ]] || continue
  name=$(basename "$(dirname "$runner")")
  [[ -z $only || $name == "$only" ]] || continue
  echo "=== $name ==="
  ran=$((ran + 1))
  if ! bash "$runner" "$build"; then
    failed+=("$name")
  fi
  echo
done

if ((ran == 0)); then
  echo "No benchmark found${only:+ named '$only'} under bench/." >&2
  exit 1
fi
if ((${#failed[@]})); then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
