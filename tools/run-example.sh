#!/usr/bin/env bash
# `make run`: with a display, starts the environment on a project (the
# bundled example); without one, says so and compiles the project with the
# command-line compiler of the staged program folder instead, telling where
# the compiled app is.
#   tools/run-example.sh <program dir> <project file (*.kov)>
set -uo pipefail
if (($# != 2)); then
  echo "usage: $0 <program dir> <project file (*.kov)>" >&2
  exit 2
fi
program_dir=$1
project=$2

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  # The Makefile defaults the platform to offscreen for the tests; the
  # environment is meant to be seen here.
  if [[ ${QT_QPA_PLATFORM:-} == offscreen ]]; then
    unset QT_QPA_PLATFORM
  fi
  exec "$program_dir/Vantaro" "$project"
fi

echo "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set):"
echo "compiling the project with VantaroCLI instead of starting the environment."
echo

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
