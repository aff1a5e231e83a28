#!/usr/bin/env bash
# Installs what the build, the programs and the tests need: the Debian packages
# listed in tools/debian-packages.txt, Node.js 20 where the machine has none
# (tools/nodejs-from-npm.txt) and the npm packages pinned in
# package-lock.json. Whatever is already there is detected and skipped, so a
# second run costs a few package-database look-ups.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' tools/debian-packages.txt)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
apt_updated=false
apt_install() {
  if ! $apt_updated; then
    "${sudo_cmd[@]}" apt-get update
    apt_updated=true
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "$@"
}
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  apt_install "${missing[@]}"
fi

# The pinned npm tools need Node.js 20 or later with npm. Debian 12's own
# nodejs package is Node.js 18, and its npm a package apart: where either
# falls short, Debian's npm is installed, then with it the pinned Node.js
# build from the npm registry (tools/nodejs-from-npm.txt), among npm's global
# commands in /usr/local/bin, which comes before /usr/bin on the PATH. A
# Node.js 20 or later already there is kept.
node_major() {
  local version major
  version=$(node --version 2>/dev/null || true)
  major=${version#v}
  major=${major%%.*}
  [[ $major =~ ^[0-9]+$ ]] && echo "$major" || echo 0
}
node_ready() { (($(node_major) >= 20)) && command -v npm >/dev/null; }

if ! node_ready; then
  if ! command -v npm >/dev/null; then
    echo "Installing Debian's npm"
    apt_install npm
    hash -r
  fi
  arch=$(dpkg --print-architecture)
  read -r spec integrity < <(awk -v arch="$arch" '$1 == arch { print $2, $3 }' tools/nodejs-from-npm.txt) || true
  if [[ -z ${spec:-} ]]; then
    echo "Vantaro needs Node.js 20 or later with npm, and tools/nodejs-from-npm.txt names no build for $arch:" >&2
    echo "install one, make sure 'node' and 'npm' are found on PATH, then run this again." >&2
    exit 1
  fi
  echo "Installing Node.js $spec from the npm registry"
  node_dir=$(mktemp -d)
  trap 'rm -rf "$node_dir"' EXIT
  # npm's own errors (no network, a certificate refused) say why it failed.
  (cd "$node_dir" && npm pack --loglevel=error "$spec" >/dev/null)
  tarballs=("$node_dir"/*.tgz)
  # The integrity npm itself checks, computed by whichever node runs npm.
  got=$(node -e 'const fs = require("fs"), crypto = require("crypto");
    process.stdout.write("sha512-" + crypto.createHash("sha512").update(fs.readFileSync(process.argv[1])).digest("base64"));' \
    "${tarballs[0]}")
  if [[ $got != "$integrity" ]]; then
    echo "The tarball of $spec from the npm registry is not the pinned one ($got, pinned $integrity)." >&2
    exit 1
  fi
  "${sudo_cmd[@]}" npm install --global --no-audit --no-fund "${tarballs[0]}"
  hash -r
  if ! node_ready; then
    echo "Node.js $spec was installed in $("${sudo_cmd[@]}" npm prefix --global)/bin, but 'node' on PATH is" >&2
    echo "$(command -v node) $(node --version 2>/dev/null): put that folder first on PATH, then run this again." >&2
    exit 1
  fi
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
