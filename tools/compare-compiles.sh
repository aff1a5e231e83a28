#!/usr/bin/env bash
# Compiles the same projects with two builds of the command-line compiler and
# shows every difference: the files of compiled/ and __cache/ byte for byte,
# and the compiler's messages line by line (their times left out). Each
# project is compiled twice per build, cold (no cache, no output) and warm
# (everything cached), and /debug once more; the second build must say the
# same as the first in every run.
#
#   tools/compare-compiles.sh <before program dir> <after program dir> [project.kov ...]
#
# A program dir holds VantaroCLI and its data (build/program; copy it aside
# before changing the compiler). Without projects: the examples, the compiler
# test projects and the benchmark project (bench/compiler/genproject.py).
#
# The one difference allowed is the random suffix that every compile gives
# the name of a control on a frame's view (name: "Label1-x7c0qz9k2a"): it is
# masked before comparing. Exit status 1 when anything else differs.
set -euo pipefail
cd "$(dirname "$0")/.."
before=$(cd "${1:?usage: $0 <before program dir> <after program dir> [project.kov ...]}" && pwd)
after=$(cd "${2:?usage: $0 <before program dir> <after program dir> [project.kov ...]}" && pwd)
shift 2

work=$(mktemp -d "${TMPDIR:-/tmp}/vantaro-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

projects=("$@")
if ((${#projects[@]} == 0)); then
  python3 bench/compiler/genproject.py "$work/bench" >/dev/null
  projects=(examples/*/*.kov tests/data/*/*.kov tests/data/*/project/*.kov tests/data/compiler/*/*.kov
            "$work/bench/Bench.kov")
fi

# Masks the random suffixes of frame controls' names in the text files below $1.
mask() {
  find "$1" -type f \( -name '*.js' -o -name '*.css' -o -name '*.html' \) -print0 |
    xargs -0 -r sed -i -E 's/(name: "[^"]*)-[a-z0-9]{10}"/\1-<random>"/g'
}

# The compiler's lines without their times and the run's elapsed time.
messages() {
  sed -E -e 's/^ [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} :: / /' -e '/Elapsed time:/d' -e '/Copyright \(c\)/d' "$1"
}

failed=0
for kov in "${projects[@]}"; do
  kov=$(cd "$(dirname "$kov")" && pwd)/$(basename "$kov")
  name=$(basename "$kov" .kov)
  # Both builds compile in the same folder, so the paths in their messages
  # are the same.
  project=$work/project
  for side in before after; do
    program=${!side}
    dir=$work/$side/$name
    mkdir -p "$dir"
    rm -rf "$project"
    cp -a "$(dirname "$kov")/." "$project"
    rm -rf "$project/compiled" "$project/__cache"
    home=$work/home-$side
    mkdir -p "$home"
    for run in cold warm debug; do
      args=()
      [[ $run == debug ]] && args=(/debug)
      HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
        QT_QPA_PLATFORM=offscreen "$program/VantaroCLI" "$project/$(basename "$kov")" "${args[@]}" \
        </dev/null >"$dir/$run.out" 2>&1 || true
      messages "$dir/$run.out" >"$dir/$run.txt"
      mkdir -p "$dir/$run.tree"
      cp -a "$project/compiled" "$dir/$run.tree/compiled" 2>/dev/null || true
      cp -a "$project/__cache" "$dir/$run.tree/__cache" 2>/dev/null || true
      mask "$dir/$run.tree"
    done
  done
  for run in cold warm debug; do
    if ! diff -r -q "$work/before/$name/$run.tree" "$work/after/$name/$run.tree" >"$work/diff.txt" ||
      ! diff -u "$work/before/$name/$run.txt" "$work/after/$name/$run.txt" >>"$work/diff.txt"; then
      echo "DIFFERS  $name ($run)"
      head -n 40 "$work/diff.txt" | sed 's/^/    /'
      failed=1
    else
      echo "same     $name ($run): $(find "$work/after/$name/$run.tree" -type f | wc -l) files," \
        "$(wc -l <"$work/after/$name/$run.txt") message lines"
    fi
  done
done
exit $failed
