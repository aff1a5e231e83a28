# What the benchmarks' run.sh scripts share; sourced, never run.
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# bench_build <name> <build dir>: configures and builds bench/<name>'s
# program over the project's libraries as that build made them, into
# <build dir>/bench/<name>.
bench_build() {
  cmake -S "$bench_root/$1" -B "$2/bench/$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVANTARO_BUILD_DIR="$2" >/dev/null
  cmake --build "$2/bench/$1" >/dev/null
}

# bench_project <folder> <views> <controls>: the compiler benchmark's
# generated project (bench/compiler/genproject.py) in <folder>/Bench; prints
# its project file.
bench_project() {
  python3 "$bench_root/compiler/genproject.py" "$1/Bench" --views "$2" --controls "$3" >/dev/null
  ls "$1"/Bench/*.kov
}

# bench_window <program> [arguments]: runs a program with windows and
# browser pages off screen, without a sandbox or a GPU, and without the
# platform plug-in's chatter about what it does not support.
bench_window() {
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QTWEBENGINE_DISABLE_SANDBOX=1 \
    QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu} \
    "$@" 2> >(grep -v 'This plugin does not support' >&2)
}
