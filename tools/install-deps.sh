#!/usr/bin/env bash
# Installs what the build, the programs and the tests need: the Debian packages
# listed in tools/debian-packages.txt and the npm packages pinned in
# package-lock.json. Whatever is already there is detected and skipped, so a
# second run costs a few package-database look-ups.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' tools/debian-packages.txt)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The pinned npm tools need Node.js 20 or later with npm. Debian 12's own
# nodejs package is Node.js 18 without npm, so apt alone cannot provide them:
# say what is needed instead of failing later inside npm.
node_major=0
if command -v node >/dev/null; then
  node_version=$(node --version 2>/dev/null || true)
  node_major=${node_version#v}
  node_major=${node_major%%.*}
  [[ $node_major =~ ^[0-9]+$ ]] || node_major=0
fi
if ((node_major < 20)) || ! command -v npm >/dev/null; then
  {
    echo "Vantaro needs Node.js 20 or later with npm."
    if ((node_major == 0)); then
      echo "Found: no usable node program."
    else
      echo "Found: Node.js ${node_version}$(command -v npm >/dev/null || echo ', without npm')."
    fi
    echo "Debian 12's own nodejs package is Node.js 18 without npm. Install Node.js 20 or later"
    echo "together with npm (for example the official release from https://nodejs.org), make sure"
    echo "'node' and 'npm' are found on PATH, then run this again."
  } >&2
  exit 1
fi

# npm ci again only when a lock file changed since its last install. The
# root lock holds the app run-time and the build tools; tests/platform/ holds
# the Cordova and Capacitor command lines, which only the tests run.
npm_install() {
  local dir=$1
  [[ -f $dir/package-lock.json ]] || return 0
  local stamp=$dir/node_modules/.vantaro-lock.sha256
  local want
  want=$(sha256sum "$dir/package-lock.json" | cut -d' ' -f1)
  if [[ ! -f $stamp || "$(cat "$stamp")" != "$want" ]]; then
    echo "Installing npm packages from $dir/package-lock.json"
    (cd "$dir" && ELECTRON_SKIP_BINARY_DOWNLOAD=1 npm ci --no-audit --no-fund)
    echo "$want" > "$stamp"
  fi
}
npm_install .
npm_install tests/platform
