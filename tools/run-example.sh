#!/usr/bin/env bash
# `make run`: runs the command-line compiler from the staged program folder.
# Until the compiler lands it shows the program's usage text.
set -euo pipefail
program_dir=$1
"$program_dir/VantaroCLI" </dev/null
