#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the main suite, the libraries without
# Widgets under AddressSanitizer/UBSan, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.cache/ccache}"
jobs="$(nproc)"

echo "== AddressSanitizer/UBSan build (libraries and their tests)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAVONA_SANITIZE=ON -DPAVONA_BENCH=OFF > /dev/null
ninja -C build-asan -j"$jobs" > /dev/null
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest -j"$jobs" --output-on-failure -L 'common|protocol|acquisition|database' > ../build-asan/ctest.log 2>&1) \
  || { cat build-asan/ctest.log; echo "sanitizer tests failed"; exit 1; }
grep -E "tests passed|tests failed" build-asan/ctest.log

echo "== thread sanitizer build (polling thread and scheduler)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAVONA_TSAN=ON > /dev/null
ninja -C build-tsan -j"$jobs" > /dev/null
(cd build-tsan && TSAN_OPTIONS="suppressions=$PWD/../tests/tsan.supp detect_deadlocks=0 halt_on_error=1" \
  ctest -j"$jobs" --output-on-failure -L threads > ../build-tsan/ctest.log 2>&1) \
  || { cat build-tsan/ctest.log; echo "thread sanitizer tests failed"; exit 1; }
grep -E "tests passed|tests failed" build-tsan/ctest.log

echo "== fuzz targets (short runs)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPAVONA_FUZZ=ON > /dev/null
ninja -C build-fuzz -j"$jobs" > /dev/null
for f in build-fuzz/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  "$f" -artifact_prefix=build-fuzz/ -max_total_time="${PAVONA_FUZZ_SECONDS:-20}" -print_final_stats=0 > "$f.log" 2>&1 \
    || { tail -n 40 "$f.log"; echo "fuzz target $f failed"; exit 1; }
  echo "$(basename "$f"): ok"
done

echo "== main suite"
cd build
ctest -j"$jobs" --output-on-failure --timeout 300
