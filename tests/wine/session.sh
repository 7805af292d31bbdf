#!/usr/bin/env bash
# One wine session for a test run: an Xvfb of its own on a free display, a fresh wine
# prefix, and a persistent wineserver. `ensure` starts it unless it is already running
# (safe to call from parallel tests); `stop` ends what `ensure` started.
#   session.sh ensure|stop|env STATE_DIR
set -euo pipefail

action=$1
state=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
mkdir -p "$state"

write_env() {
  cat > "$state/env" <<ENV
export DISPLAY=:$1
export WINEPREFIX=$state/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
ENV
}

alive() { [ -f "$state/ready" ] && [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; }

start() {
  local n
  for n in $(seq 90 250); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  # setsid and files for every stream: a helper process that keeps ctest's pipe open
  # would make ctest wait for it.
  # fd 9 holds the lock: what lives on after this script must not inherit it.
  setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 </dev/null 9>&- &
  echo $! > "$state/xvfb.pid"
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  write_env "$n"
  # shellcheck disable=SC1091
  . "$state/env"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  {
    setsid wineserver -p60 </dev/null
    wineboot -i </dev/null
    wine regedit /S "$(winepath -w "$here/wine-settings.reg")" </dev/null
  } >"$state/wineboot.log" 2>&1 9>&-
  touch "$state/ready"
}

case $action in
  ensure)
    exec 9>"$state/lock"
    flock 9
    alive || start
    ;;
  stop)
    exec 9>"$state/lock"
    flock 9
    if [ -f "$state/env" ]; then
      # shellcheck disable=SC1091
      . "$state/env"
      wineserver -k >/dev/null 2>&1 || true
    fi
    if alive; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
    rm -f "$state/xvfb.pid" "$state/env" "$state/ready"
    ;;
  *) echo "usage: $0 ensure|stop STATE_DIR" >&2; exit 2 ;;
esac
