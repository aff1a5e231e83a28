#!/usr/bin/env bash
# The command-line compiler over a synthetic project (genproject.py: 100 views
# and 4 dialogs of 30 controls, 4 frames, 50 user functions, every app
# event), against copying its own output and against esbuild bundling the
# same app written as Vue modules (genvueapp.py). Each round measures, in
# this order:
#   cold      no __cache/, no compiled/
#   warm      recompile with nothing changed
#   one view  one label's text changed in one view file, then the cache
#             fragments of that view and its controls deleted, as the
#             environment deletes them ("<view>_*", "<view>-<control>_*")
#   floor     cp -a of compiled/ to a new folder
#   esbuild   esbuild bundling the Vue app of the same size (a new process
#             each time, as a build runs it)
#   platforms the first compile of the bundled example with every platform
#             on: its Cordova icons and splash screens are most of it
# and prints the median of each, the ratios cold/floor, cold/esbuild,
# warm/cold and one-view/cold, the peak resident memory of the cold and the
# platforms compiles, and the load of the machine before and after.
#
#   bench/compiler/run.sh <build dir>
#
# The rounds run in memory (/dev/shm), where a file write costs what the
# compiler makes it cost and no disk is waited for. A few cold compiles on
# the disk folder ($TMPDIR or /tmp) follow, printed beside the in-memory
# figure.
#
# Knobs (environment): BENCH_ROUNDS (default 5), BENCH_VIEWS (100),
# BENCH_CONTROLS (30), BENCH_FUNCTIONS (50), BENCH_DIR (folder of the rounds;
# default /dev/shm when writable), BENCH_DISK_ROUNDS (3; 0 leaves the disk
# out), BENCH_EXFAT_ROUNDS (3; 0 leaves exFAT out).
#
# On exFAT (a USB stick or card; here exfat-fuse on a loop image of the
# disk folder, mounted in a mount namespace of its own, as root) the change
# time is the modification time, so a source is current only by a digest of
# its bytes: cold and warm compiles there are printed with their ratio, a
# figure reported beside the targets, not held to them. Targets: warm at most a quarter of cold, one view at most a third of
# cold; on an otherwise idle 8-core machine cold at most 300 ms, warm at
# most 60 ms, platforms at most 1,200 ms; peak memory under 100 MB. A compile
# that fails (exit code, no "Success.") or whose output misses the edit
# fails the benchmark; missed targets are reported, not failed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 <build dir>}" && pwd)
rounds=${BENCH_ROUNDS:-5}
views=${BENCH_VIEWS:-100}
controls=${BENCH_CONTROLS:-30}
functions=${BENCH_FUNCTIONS:-50}
disk_rounds=${BENCH_DISK_ROUNDS:-3}
exfat_rounds=${BENCH_EXFAT_ROUNDS:-3}
disk_dir=${TMPDIR:-/tmp}
if [[ -n ${BENCH_DIR:-} ]]; then
  mem_dir=$BENCH_DIR
elif [[ -d /dev/shm && -w /dev/shm ]]; then
  mem_dir=/dev/shm
else
  mem_dir=$disk_dir
fi

cli=$build/program/VantaroCLI
esbuild=$here/../../node_modules/.bin/esbuild
[[ -x $cli ]] || { echo "compiler: $cli is missing; build the tree first (make build)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "compiler: python3 is missing" >&2; exit 1; }
[[ -x $esbuild ]] || { echo "compiler: esbuild is missing from node_modules; run make deps" >&2; exit 1; }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
gnu_time=/usr/bin/time
[[ -x $gnu_time ]] || gnu_time=

work=$(mktemp -d "$mem_dir/vantaro-bench-compiler.XXXXXX")
disk_work=
trap 'rm -rf "$work" ${disk_work:+"$disk_work"}' EXIT
fs_of() { df -PT "$1" | awk 'NR == 2 { print $1 " (" $2 ")" }'; }

# A fresh user folder: the first start of the program sets it up.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$HOME"

project=$work/project
summary=$(python3 "$here/genproject.py" "$project" --views "$views" --controls "$controls" \
  --functions "$functions")
kov=$project/Bench.kov
# The edited view: one in the middle, named as the generator names it.
edited=$(printf 'View%0*d' "${#views}" $(((views + 1) / 2)))
edited_file=$project/__project/views/$edited.xml
[[ -f $edited_file ]] || { echo "compiler: the generator wrote no $edited_file" >&2; exit 1; }

# The clock in microseconds, read by the shell itself: a date process (and a
# subshell) per reading cost a few milliseconds of every figure, a tenth of
# a warm compile's.
now_us() { printf -v "$1" '%s' "${EPOCHREALTIME//[!0-9]/}"; }

# Compiles a project once (label, project file; the bench project when none
# is given); sets $elapsed_ms and $peak_kb. Any failure ends the benchmark
# with the compiler's last lines.
compile() {
  local label=$1 kov=${2:-$kov} out=$work/out.txt rc=0 start end
  now_us start
  if [[ -n $gnu_time ]]; then
    "$gnu_time" -f '%M' -o "$work/mem.txt" "$cli" "$kov" </dev/null >"$out" 2>&1 || rc=$?
    now_us end
    peak_kb=$(tail -n 1 "$work/mem.txt")
  else
    # Without GNU time: poll the high-water mark until the process ends.
    "$cli" "$kov" </dev/null >"$out" 2>&1 &
    local pid=$! hwm
    peak_kb=0
    while hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [[ -n $hwm ]]; do
      if ((hwm > peak_kb)); then peak_kb=$hwm; fi
      sleep 0.01
    done
    wait "$pid" || rc=$?
    now_us end
  fi
  elapsed_ms=$(((end - start) / 1000))
  if ((rc != 0)) || ! grep -q ':: Success\.$' "$out"; then
    echo "compiler: the $label compile failed (exit code $rc):" >&2
    tail -n 25 "$out" >&2
    exit 1
  fi
}

# The median of the numbers on standard input (blank-separated).
median() {
  tr ' ' '\n' | sed '/^$/d' | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The anchor: the same app as Vue modules, bundled by esbuild.
vue_summary=$(python3 "$here/genvueapp.py" "$work/vue" --views "$views" --controls "$controls" \
  --functions "$functions")
ln -s "$(cd "$here/../.." && pwd)/node_modules" "$work/vue/node_modules"
bundle() {
  local start end
  now_us start
  (cd "$work/vue" && "$esbuild" src/main.js --bundle --format=iife --outfile=out/app.js --log-level=warning) ||
    { echo "compiler: esbuild failed" >&2; exit 1; }
  now_us end
  elapsed_ms=$(((end - start) / 1000))
}

# Set-up: the first start prepares the user folder; this compile also brings
# the program, template and project files into the page cache for every
# round alike. Not timed.
compile setup
rm -rf "$project/__cache" "$project/compiled"
bundle
example=$here/../../examples/Hello
platforms_project=$work/example

cache_files=0 out_files=0 out_kb=0
cold=() warm=() oneview=() floor=() peaks=() bundles=() platforms=() platform_peaks=()
for round in $(seq 1 "$rounds"); do
  rm -rf "$project/__cache" "$project/compiled"
  compile cold
  cold+=("$elapsed_ms") peaks+=("$peak_kb")
  if ((round == 1)); then
    cache_files=$(find "$project/__cache" -type f | wc -l)
    out_files=$(find "$project/compiled" -type f | wc -l)
    out_kb=$(du -sk "$project/compiled" | cut -f1)
  fi

  compile warm
  warm+=("$elapsed_ms")

  # What an edit in the designer leaves on disk: the saved view file with
  # the new text, and none of the view's cache files.
  stamp="edited in round $round"
  sed -i "s/<!\[CDATA\[$edited title[^]]*\]\]>/<![CDATA[$edited title $stamp]]>/" "$edited_file"
  grep -q "$stamp" "$edited_file" || { echo "compiler: could not edit $edited_file" >&2; exit 1; }
  find "$project/__cache" -maxdepth 1 -type f \( -name "${edited}_*" -o -name "${edited}-*" \) -delete
  compile "one-view"
  oneview+=("$elapsed_ms")
  grep -rqF "$edited title $stamp" "$project/compiled/www" || {
    echo "compiler: the one-view recompile did not carry the edit of $edited into compiled/" >&2
    exit 1
  }

  dest=$work/floor-copy
  rm -rf "$dest"
  now_us start
  cp -a "$project/compiled" "$dest"
  now_us end
  floor+=($(((end - start) / 1000)))
  rm -rf "$dest"

  bundle
  bundles+=("$elapsed_ms")

  rm -rf "$platforms_project"
  cp -a "$example" "$platforms_project"
  rm -rf "$platforms_project/compiled" "$platforms_project/__cache" "$platforms_project/__history"
  compile platforms "$platforms_project/Hello.kov"
  platforms+=("$elapsed_ms") platform_peaks+=("$peak_kb")
done

# The same cold compile on the disk folder, when that is another file system.
disk=()
if ((disk_rounds > 0)) && [[ $(stat -f -c %T "$disk_dir") != "$(stat -f -c %T "$work")" ]]; then
  disk_work=$(mktemp -d "$disk_dir/vantaro-bench-compiler.XXXXXX")
  rm -rf "$project/__cache" "$project/compiled"
  cp -a "$project" "$disk_work/project"
  compile "disk set-up" "$disk_work/project/Bench.kov"
  for _ in $(seq 1 "$disk_rounds"); do
    rm -rf "$disk_work/project/__cache" "$disk_work/project/compiled"
    compile "disk cold" "$disk_work/project/Bench.kov"
    disk+=("$elapsed_ms")
  done
fi

# Cold and warm compiles on exFAT: each line of the child's output is one
# round's "cold warm" in milliseconds; "skipped: why" when nothing can be
# mounted here.
exfat=() exfat_warm=() exfat_skipped=
# A user other than root may not make a mount namespace: unshare fails, and
# under set -e that would end the benchmark before anything is printed.
if ((exfat_rounds > 0)) && [[ $(id -u) != 0 ]]; then
  exfat_skipped="it needs root to mount a disk image"
elif ((exfat_rounds > 0)); then
  exfat_work=$(mktemp -d "$disk_dir/vantaro-bench-exfat.XXXXXX")
  trap 'rm -rf "$work" ${disk_work:+"$disk_work"} "$exfat_work"' EXIT
  rm -rf "$project/__cache" "$project/compiled"
  exfat_out=$(unshare --mount --propagation private bash -c '
    set -u
    cli=$1 project=$2 dir=$3 rounds=$4
    [[ $(id -u) == 0 ]] || { echo "skipped: it needs root to mount a disk image"; exit 0; }
    command -v mkfs.exfat >/dev/null && command -v mount.exfat-fuse >/dev/null ||
      { echo "skipped: exfatprogs and exfat-fuse are missing (tools/debian-packages.txt)"; exit 0; }
    truncate -s 1G "$dir/disk.img" && mkfs.exfat "$dir/disk.img" >/dev/null ||
      { echo "skipped: no exFAT image could be made in $dir"; exit 0; }
    loop=$(losetup -f --show "$dir/disk.img" 2>/dev/null) || { echo "skipped: no loop device"; exit 0; }
    mkdir -p "$dir/disk"
    mount.exfat-fuse "$loop" "$dir/disk" >/dev/null 2>&1 || { losetup -d "$loop"; echo "skipped: exFAT cannot be mounted here"; exit 0; }
    trap "umount \"$dir/disk\"; losetup -d $loop" EXIT
    cp -r "$project" "$dir/disk/project"
    # Settled on the clock of whole seconds exFAT keeps: what the compiles
    # read is then current for the next.
    sleep 2.2
    kov=$dir/disk/project/Bench.kov
    run() {
      local start end
      start=${EPOCHREALTIME//[!0-9]/}
      "$cli" "$kov" </dev/null >"$dir/out.txt" 2>&1 && grep -q ":: Success\.$" "$dir/out.txt" ||
        { echo "failed: $(tail -n 5 "$dir/out.txt" | tr "\n" " ")"; exit 0; }
      end=${EPOCHREALTIME//[!0-9]/}
      ms=$(((end - start) / 1000))
    }
    run
    for _ in $(seq 1 "$rounds"); do
      rm -rf "$dir/disk/project/__cache" "$dir/disk/project/compiled"
      run; cold=$ms
      run; warm=$ms
      echo "$cold $warm"
    done
  ' bench "$cli" "$project" "$exfat_work" "$exfat_rounds") ||
    exfat_out="skipped: unshare --mount, or the rounds in its namespace, ended with status $?"
  case $exfat_out in
    skipped:*) exfat_skipped=${exfat_out#skipped: } ;;
    failed:*) echo "compiler: a compile on exFAT failed: ${exfat_out#failed: }" >&2; exit 1 ;;
    *)
      while read -r c w; do exfat+=("$c") exfat_warm+=("$w"); done <<< "$exfat_out"
      ;;
  esac
  rm -rf "$exfat_work"
fi

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
cold_ms=$(median <<< "${cold[*]}")
bundle_ms=$(median <<< "${bundles[*]}")
platforms_ms=$(median <<< "${platforms[*]}")
platform_peak_kb=$(tr ' ' '\n' <<< "${platform_peaks[*]}" | sort -n | tail -n 1)
warm_ms=$(median <<< "${warm[*]}")
oneview_ms=$(median <<< "${oneview[*]}")
floor_ms=$(median <<< "${floor[*]}")
peak_kb=$(tr ' ' '\n' <<< "${peaks[*]}" | sort -n | tail -n 1)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "inf" }'; }
warm_ratio=$(ratio "$warm_ms" "$cold_ms")
oneview_ratio=$(ratio "$oneview_ms" "$cold_ms")
floor_ratio=$(ratio "$cold_ms" "$floor_ms")
bundle_ratio=$(ratio "$cold_ms" "$bundle_ms")
peak_mb=$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')
platform_peak_mb=$(awk -v k="$platform_peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')

echo "Compiler over ${summary#*: }; $rounds rounds, medians"
echo "  machine: $(nproc) cores; load average $load_before before the rounds, $load_after after;" \
  "compiler threads: ${VANTARO_COMPILER_THREADS:-every core}"
echo "  folder: $(fs_of "$work"); output: $out_files files, $((out_kb / 1024)) MB in compiled/;" \
  "$cache_files cache files; edited view $edited"
printf '  %-10s %9s   %s\n' step median "each round (ms)"
printf '  %-10s %7.0f ms   %s\n' cold "$cold_ms" "${cold[*]}"
printf '  %-10s %7.0f ms   %s\n' warm "$warm_ms" "${warm[*]}"
printf '  %-10s %7.0f ms   %s\n' "one view" "$oneview_ms" "${oneview[*]}"
printf '  %-10s %7.0f ms   %s\n' floor "$floor_ms" "${floor[*]}"
printf '  %-10s %7.0f ms   %s   (%s)\n' esbuild "$bundle_ms" "${bundles[*]}" "${vue_summary#*: }"
printf '  %-10s %7.0f ms   %s   (the bundled example, every platform on)\n' platforms "$platforms_ms" \
  "${platforms[*]}"
echo "  cold/floor   $floor_ratio (copying compiled/ with cp -a)"
echo "  cold/esbuild $bundle_ratio (esbuild bundling the same app as Vue modules)"
if ((${#disk[@]})); then
  disk_ms=$(median <<< "${disk[*]}")
  printf '  %-10s %7.0f ms   %s   on %s: %s x the cold compile in memory\n' "disk cold" "$disk_ms" "${disk[*]}" \
    "$(fs_of "$disk_work")" "$(ratio "$disk_ms" "$cold_ms")"
fi

if ((${#exfat[@]})); then
  exfat_cold_ms=$(median <<< "${exfat[*]}")
  exfat_warm_ms=$(median <<< "${exfat_warm[*]}")
  printf '  %-10s %7.0f ms   %s   on exFAT (exfat-fuse on a loop image): %s x the cold compile in memory\n' \
    "exFAT cold" "$exfat_cold_ms" "${exfat[*]}" "$(ratio "$exfat_cold_ms" "$cold_ms")"
  printf '  %-10s %7.0f ms   %s   warm/cold on exFAT %s (every source known by a digest of its bytes; reported)\n' \
    "exFAT warm" "$exfat_warm_ms" "${exfat_warm[*]}" "$(ratio "$exfat_warm_ms" "$exfat_cold_ms")"
elif [[ -n $exfat_skipped ]]; then
  echo "  exFAT      skipped: $exfat_skipped"
fi

verdict() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v <= t) }' && echo met || echo MISSED; }
echo "  warm/cold     $warm_ratio  target <= 0.250: $(verdict "$warm_ratio" 0.25)"
echo "  one-view/cold $oneview_ratio  target <= 0.333: $(verdict "$oneview_ratio" 0.3334)"
ms_verdict() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v <= t) }' && echo met || echo MISSED; }
printf '  cold          %.0f ms  target <= 300 ms: %s\n' "$cold_ms" "$(ms_verdict "$cold_ms" 300)"
printf '  warm          %.0f ms  target <= 60 ms: %s\n' "$warm_ms" "$(ms_verdict "$warm_ms" 60)"
printf '  platforms     %.0f ms  target <= 1200 ms: %s\n' "$platforms_ms" "$(ms_verdict "$platforms_ms" 1200)"
echo "  peak memory   $peak_mb MB (cold compile), $platform_peak_mb MB (platforms), largest of the rounds" \
  " target < 100 MB: $(awk -v a="$peak_kb" -v b="$platform_peak_kb" 'BEGIN { exit !(a < 102400 && b < 102400) }' &&
  echo met || echo MISSED)"
echo "  (the absolute targets hold for an otherwise idle 8-core machine; the load above says how busy it was)"
[[ -n $gnu_time ]] || echo "  (peak memory polled from /proc: GNU time is missing, see tools/debian-packages.txt)"
