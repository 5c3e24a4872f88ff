#!/usr/bin/env bash
# The explorer's page, docs/explorador.html: installs what its build and
# tests need where it is missing (Debian's emscripten, node, npm and
# chromium, as root; the npm packages pinned in tests/web, with no browser
# download), runs `cmake --workflow --preset web` (the page into
# build/web/explorador.html, then its tests: the golden sessions under node,
# the page in headless Chromium, the checked-in page against the build), and
# fails unless docs/explorador.html is byte for byte the page built from the
# current sources. Every test must run: one that skips fails this script.
#
#   bash tools/web.sh [--check]   all of the above (what CI runs)
#   bash tools/web.sh --update    builds the page and writes docs/explorador.html
set -euo pipefail
cd "$(dirname "$0")/.."

mode=check
case "${1:-}" in
  "" | --check) ;;
  --update) mode=update ;;
  *)
    echo "usage: bash tools/web.sh [--check|--update]" >&2
    exit 2
    ;;
esac

# -- What the build and the tests need ------------------------------------------
packages=()
command -v emcc >/dev/null 2>&1 || packages+=(emscripten)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
# emscripten's optimiser needs acorn (the link sets NODE_PATH to find it).
[[ -e /usr/share/nodejs/acorn/package.json ]] || packages+=(node-acorn)
[[ -x "${CHROMIUM:-/usr/bin/chromium}" ]] || packages+=(chromium)
if ((${#packages[@]} > 0)); then
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "tools/web.sh: missing, install as root: apt-get install --no-install-recommends ${packages[*]}" >&2
    exit 1
  fi
  echo "tools/web.sh: installing ${packages[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${packages[@]}"
fi

# The pinned packages, again whenever the lock file changed since the last
# install.
stamp=tests/web/node_modules/.installed-from-package-lock.json
if ! cmp -s tests/web/package-lock.json "$stamp"; then
  echo "tools/web.sh: npm ci in tests/web"
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp tests/web/package-lock.json "$stamp"
fi

# -- The page ------------------------------------------------------------------
if [[ "$mode" == update ]]; then
  cmake --preset web >/dev/null
  cmake --build --preset web -j4
  cp build/web/explorador.html docs/explorador.html
  echo "docs/explorador.html: $(wc -c <docs/explorador.html) bytes, the page of these sources"
  exit 0
fi

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
cmake --workflow --preset web 2>&1 | tee "$log" || status=$?
if ((status != 0)); then
  echo "tools/web.sh: the web workflow failed" >&2
  exit "$status"
fi
if grep -q '\*\*\*Skipped\|Not Run' "$log"; then
  echo "tools/web.sh: a test of the page skipped; everything it needs was installed:" >&2
  grep '\*\*\*Skipped\|Not Run' "$log" >&2
  exit 1
fi
if ! cmp -s build/web/explorador.html docs/explorador.html; then
  echo "tools/web.sh: docs/explorador.html is not the page built from these sources;" \
    "bash tools/web.sh --update writes it" >&2
  exit 1
fi
echo "tools/web.sh: docs/explorador.html ($(wc -c <docs/explorador.html) bytes) is the page built from these sources"
