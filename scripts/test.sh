#!/usr/bin/env bash
# Builds everything and runs every test: the ordinary build (the desktop
# tests among them, each test process on an Xvfb of its own), the engine
# tests and the wait-cursor watchdog's again under AddressSanitizer and
# UBSan, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

scripts/deps.sh test

# No test server may outlive the run, whatever happens to a test. A test's
# nginx ends with its test process; one left behind (a test process killed
# hard) is stopped by the process id in its pid file, and only while that
# process is still the nginx of that test folder.
stop_test_nginx() {
  local file pid folder
  for file in "$root"/build/*/test-nginx/run-*/nginx.pid; do
    [ -f "$file" ] || continue
    pid=$(head -n1 "$file" 2>/dev/null) || continue
    case "$pid" in ''|*[!0-9]*) continue ;; esac
    folder=$(dirname "$file")
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = /usr/sbin/nginx ] || continue
    if tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "-p $folder/ "; then
      kill "$pid" 2>/dev/null || true
    fi
  done
}
trap stop_test_nginx EXIT

# A non-English locale for the tests that must not depend on the process
# locale: generated system-wide as root, else made in the build tree.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
      echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen
  else
    mkdir -p "$root/build/locale"
    [ -d "$root/build/locale/de_DE.UTF-8" ] ||
      localedef -i de_DE -f UTF-8 "$root/build/locale/de_DE.UTF-8" || true
    export LOCPATH="$root/build/locale"
    # glibc keeps a small block for LOCPATH that LeakSanitizer reports.
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
  fi
fi

# Tests keep their configuration and cache folders inside the build tree.
export XDG_CONFIG_HOME="$root/build/test-home/config"
export XDG_CACHE_HOME="$root/build/test-home/cache"
unset SYSTEMROOT
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

run_ctest() {  # build-dir, extra ctest arguments...
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@")
}

cmake -S . -B build/main -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/main -j "$jobs"
run_ctest build/main --timeout 300

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DORVALE_SANITIZE=ON -DORVALE_BENCH=OFF
cmake --build build/asan -j "$jobs"
# The engine's tests and the desktop program's; leaks that the toolkit's own
# libraries keep for the life of the process are suppressed by library name.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  run_ctest build/asan -L 'engine|gui' --timeout 600

if [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVALE_FUZZ=ON -DORVALE_TESTS=OFF -DORVALE_BENCH=OFF
  cmake --build build/fuzz -j "$jobs"
  run_ctest build/fuzz -L fuzz
fi
