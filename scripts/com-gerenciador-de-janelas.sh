#!/usr/bin/env bash
# Runs a test under a real X display with a window manager: a private Xvfb (on the first
# free display) and openbox, both stopped afterwards. With VORN_TESTE_DISPLAY set, that
# display is used as it is (it must already have a window manager).
# Ends with 77 (a skipped test for CTest) when Xvfb or openbox is not installed.
set -euo pipefail

if [ -n "${VORN_TESTE_DISPLAY:-}" ]; then
  export DISPLAY="$VORN_TESTE_DISPLAY" VORN_TESTE_QPA=xcb
  exec "$@"
fi

for programa in Xvfb openbox; do
  if ! command -v "$programa" >/dev/null; then
    echo "Teste pulado: $programa não está instalado (scripts/dependencias.sh o instala)." >&2
    exit 77
  fi
done

pasta=$(mktemp -d)
xvfb=""
wm=""
terminar() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$pasta"
}
trap terminar EXIT

# Xvfb writes the number of the display it took once it is ready.
exec 3>"$pasta/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$pasta/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 1 100); do
  [ -s "$pasta/display" ] && break
  sleep 0.1
done
if [ ! -s "$pasta/display" ]; then
  echo "O Xvfb não iniciou:" >&2
  cat "$pasta/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$pasta/display")"

openbox --sm-disable >"$pasta/openbox.log" 2>&1 &
wm=$!
# The window manager is ready once it has announced itself on the root window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done

export VORN_TESTE_QPA=xcb
"$@"
