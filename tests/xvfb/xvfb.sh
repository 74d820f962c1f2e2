# Sourced by the scripts here: starts a private Xvfb server (1920 by 1200 at 24 bits) on a free
# display, exports DISPLAY, and stops the server when the script exits.

xvfb_work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$xvfb_work/display" 2>"$xvfb_work/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$xvfb_work"' EXIT

# Xvfb writes its display number to the descriptor once it accepts clients.
for _ in $(seq 100); do
  [ -s "$xvfb_work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:" >&2; cat "$xvfb_work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$xvfb_work/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$xvfb_work/display")"

# The programs under test keep their desktop settings in a folder of this run, never the
# reader's own.
mkdir -p "$xvfb_work/config"
export XDG_CONFIG_HOME="$xvfb_work/config"
