#!/usr/bin/env bash
# `make run`: compiles a project (the bundled example) with the command-line
# compiler of the staged program folder and tells where the compiled app is.
#   tools/run-example.sh <program dir> <project file>
set -uo pipefail
if (($# != 2)); then
  echo "usage: $0 <program dir> <project file (*.kov)>" >&2
  exit 2
fi
program_dir=$1
project=$2

# No input: the compiler never waits for a key press.
"$program_dir/VantaroCLI" "$project" </dev/null
status=$?

index="$(dirname "$project")/compiled/www/index.html"
if [[ -f $index ]]; then
  www=$(cd "$(dirname "$index")" && pwd)
  echo
  echo "The compiled app: $www/index.html"
  echo "Serve its folder over HTTP to open it, for example:"
  echo "  python3 -m http.server 8888 --bind 127.0.0.1 --directory \"$www\""
fi
exit $status
