#!/usr/bin/env bash
# Builds the reader harnesses (fuzz/) as libFuzzer programs with Debian's
# clang, instrumented for coverage, AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, and runs each for a given time on a corpus that
# starts from its seeds (fuzz/corpus/<name>/). What a fuzzer finds (a crash,
# a leak, an input that runs past the time-out) is kept as a file under
# <fuzz build dir>/findings/<name>/ and ends this script with status 1.
#
#   tools/run-fuzzers.sh <build dir> <fuzz build dir> [seconds per harness] [harness ...]
#
# The build dir is the usual one (make build): the harnesses take its staged
# program folder as the installation. The harness "damaged" is the generator
# of damaged projects (tests/command/damagedcopies_test.cpp) from that build,
# run for the same time on rounds of fresh seeds, which it prints (or
# VANTARO_DAMAGE_SEED). The corpus each run grows is kept in
# <fuzz build dir>/corpus/<name>/ for the next run. Knobs (environment):
# FUZZ_JOBS (build jobs, default 4), FUZZ_TIMEOUT (seconds one input may
# take, default 10), FUZZ_RSS_MB (memory limit, default 2048).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: $0 <build dir> <fuzz build dir> [seconds] [harness ...]}" && pwd)
fuzz_build=${2:?usage: $0 <build dir> <fuzz build dir> [seconds] [harness ...]}
seconds=${3:-60}
shift $(( $# < 3 ? $# : 3 ))
harnesses=("$@")
((${#harnesses[@]})) || harnesses=(project view plugin clipboard settings damaged)

clangxx=$(command -v clang++-14 || command -v clang++ || true)
[[ -n $clangxx ]] || { echo "fuzz: clang++ is missing; run tools/install-deps.sh" >&2; exit 1; }
[[ -x $build/program/VantaroCLI ]] || { echo "fuzz: build the tree first (make build)" >&2; exit 1; }

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clangxx" \
  -DCMAKE_CXX_FLAGS="$flags" -DVANTARO_FUZZ=ON >/dev/null
targets=()
for name in "${harnesses[@]}"; do [[ $name == damaged ]] || targets+=("fuzz_$name"); done
((${#targets[@]} == 0)) || cmake --build "$fuzz_build" -j "${FUZZ_JOBS:-4}" --target "${targets[@]}"

fuzz_build=$(cd "$fuzz_build" && pwd)
export VANTARO_PROGRAM_DIR=$build/program QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for name in "${harnesses[@]}"; do
  if [[ $name == damaged ]]; then
    seed=${VANTARO_DAMAGE_SEED:-$(date +%s)}
    echo "=== damaged: $seconds s from seed $seed"
    log=$fuzz_build/damaged.log
    if ! VANTARO_DAMAGE_SEED=$seed VANTARO_DAMAGE_SECONDS=$seconds "$build/tests/command_damagedcopies_test" >"$log" 2>&1; then
      echo "damaged: FOUND SOMETHING; see $log (each copy with the seed that builds it again)"
      grep -E 'copy seed|broke the rule' "$log" | head -n 5 || true
      failed+=("$name")
    fi
    grep -E '^Round seed' "$log" | tail -n 1 || true
    continue
  fi
  corpus=$fuzz_build/corpus/$name
  findings=$fuzz_build/findings/$name
  mkdir -p "$corpus" "$findings"
  log=$fuzz_build/$name.log
  echo "=== $name: $seconds s"
  rc=0
  "$fuzz_build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" \
    -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$name" >"$log" 2>&1 || rc=$?
  # The last status line and the run's totals.
  grep -E '^#[0-9]+' "$log" | tail -n 1 || true
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" | tr '\n' ' '
  echo
  if ((rc != 0)) || compgen -G "$findings/*" >/dev/null; then
    echo "$name: FOUND SOMETHING (exit $rc); see $log and $findings/"
    grep -E 'ERROR: |SUMMARY: ' "$log" | head -n 5 || true
    failed+=("$name")
  fi
done
if ((${#failed[@]})); then
  echo "Fuzzers that found something: ${failed[*]}" >&2
  exit 1
fi
