#!/usr/bin/env bash
# Configures and builds the project in build/ (Release with debug info, parallel, ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.cache/ccache}"
# Clang compiles this code a quarter faster than GCC (the test programs a third), and the sanitizer
# and fuzz builds need it anyway. The compiler counts only when build/ is first configured.
if [ -z "${CXX:-}" ] && command -v clang++ > /dev/null; then
  export CC=clang CXX=clang++
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
# --configure: the tree only; the test command builds it itself, beside its test stages.
[ "${1:-}" != "--configure" ] || exit 0
ninja -C build -j"$(nproc)"
