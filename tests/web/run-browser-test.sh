#!/usr/bin/env bash
# The browser test: the built page served from localhost and played in Chromium (headless),
# against the pictures that the native headless program shows at the same moments.
#   tests/web/run-browser-test.sh NATIVE_BUILD SITE_DIR WORK_DIR
# playwright-core is installed with npm into WORK_DIR/modules once; it drives the Chromium found
# on PATH and downloads no browser.
set -euo pipefail
mkdir -p "$3"
native=$(cd "$1" && pwd) site=$(cd "$2" && pwd) work=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
fail() { echo "run-browser-test.sh: $*" >&2; exit 1; }
command -v chromium >/dev/null || fail "no chromium on PATH (scripts/setup web installs it)"
[ -f "$site/index.html" ] || fail "no page in $site (scripts/web builds it)"

# The references: the demo game played headless, a first visit and the next one.
reference=$work/reference
rm -rf "$reference" && mkdir -p "$reference/saves"
cp -r "$native/demo/game" "$reference/game"
rm -f "$reference/game/mirune.sav"
for visit in first second; do
  "$native/src/mirune" --headless --input "$here/reference_$visit.txt" --shots "$reference/shots" \
    --save-dir "$reference/saves" "$reference/game" > "$reference/$visit.txt"
done

modules=$work/modules
if [ ! -d "$modules/node_modules/playwright-core" ]; then
  mkdir -p "$modules"
  [ -f "$modules/package.json" ] || echo '{"private": true}' > "$modules/package.json"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$modules" --no-audit --no-fund \
    --loglevel=error playwright-core@1 >/dev/null
fi

node "$source/web/serve.mjs" "$site" 0 > "$work/server.txt" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -s "$work/server.txt" ] && break
  sleep 0.1
done
url=$(head -n 1 "$work/server.txt")
[[ $url == http://* ]] || fail "the server did not start: $(cat "$work/server.txt")"

# The player's own copy: the demo again, in a folder of that name.
own=$work/own/ミルネ
rm -rf "$work/own" && mkdir -p "$work/own"
cp -r "$native/demo/game" "$own"
rm -f "$own/mirune.sav" "$own/read-messages"

node "$here/browser_test.mjs" "$url" "$reference/shots" "$own" "$work" "$modules"
