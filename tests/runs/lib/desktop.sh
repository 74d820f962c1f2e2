# Shell helpers of the whole runs that drive the desktop build under an X server.

# Waits up to 10 s for a visible window of process $1 and prints its id (nothing if none came).
window_of() {
  local pid=$1 wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  echo "$wid"
}

# True when process $1 ends within $2 seconds.
ends_within() {
  local pid=$1
  for _ in $(seq $(($2 * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null
}
