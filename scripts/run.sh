#!/usr/bin/env bash
# Builds everything and starts the desktop program.
#
#   scripts/run.sh [--edition 0|1|2] [program arguments...]
#
# Edition 0 is Ambrelle (build/main/app/quendrix), 1 Tessary Pro
# (tessary-pro), 2 Tessary (tessary). Without a display ($DISPLAY empty) the
# program runs on a private Xvfb: once its main window is up, a screenshot of
# it is saved in build/main/screenshots/ and its path printed, then the
# program and the X server are ended by their process ids.
set -euo pipefail
cd "$(dirname "$0")/.."

edition=0
if [ "${1:-}" = "--edition" ]; then
  edition=${2:-}
  shift 2 || { echo "usage: $0 [--edition 0|1|2] [arguments...]" >&2; exit 2; }
fi
case "$edition" in
  0) program=quendrix ;;
  1) program=tessary-pro ;;
  2) program=tessary ;;
  *) echo "usage: $0 [--edition 0|1|2] [arguments...]" >&2; exit 2 ;;
esac

if [ -n "${DISPLAY:-}" ]; then scripts/deps.sh run; else scripts/deps.sh headless; fi
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/main -j "$(nproc)"
binary=build/main/app/$program

if [ -n "${DISPLAY:-}" ]; then
  exec "$binary" "$@"
fi

# Headless: a private X server, the program on it, a screenshot.
shots=$PWD/build/main/screenshots
mkdir -p "$shots"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
finish() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 300); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

"$binary" "$@" &
app_pid=$!
window=""
for _ in $(seq 1 300); do
  # The main window: the program's mapped window with a title.
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true); do
    if [ -n "$(xdotool getwindowname "$id" 2>/dev/null)" ]; then window=$id; break; fi
  done
  [ -n "$window" ] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
# Edition 1's splash covers the main window for two seconds: wait until the
# main window is the program's only one.
for _ in $(seq 1 100); do
  [ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" -le 1 ] && break
  sleep 0.1
done
sleep 0.5  # let it paint
shot="$shots/run-$program.png"
import -window "$window" "$shot"
echo "$shot"
