#!/usr/bin/env bash
# Installs what the build and the tests need; does nothing when all is present.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t wanted < <(grep -v '^\s*#' scripts/debian-packages.txt | sed 's/\s.*//' | grep -v '^$')
missing=()
for p in "${wanted[@]}"; do
    # node and npm may come from another source than Debian; a working binary is enough
    if [[ "$p" == nodejs || "$p" == npm ]] && command -v "${p/nodejs/node}" >/dev/null 2>&1; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "deps: installing ${missing[*]}"
    SUDO=""
    if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [[ -f package-lock.json ]]; then
    if [[ ! -f node_modules/.package-lock.json ]] || ! cmp -s <(sha256sum package-lock.json | cut -d' ' -f1) node_modules/.orvelle-lock-sum 2>/dev/null; then
        echo "deps: npm ci"
        npm ci --no-audit --no-fund --loglevel=error
        sha256sum package-lock.json | cut -d' ' -f1 > node_modules/.orvelle-lock-sum
    fi
fi
