#!/usr/bin/env bash
# Runs the fuzz targets from their corpora and keeps what they learn. Each target first replays its
# regression inputs (fuzz/regressions/<target>), then runs for the given seconds (600 unless -s says
# otherwise; 0 only replays) from its corpus (fuzz/corpus/<target>) and the seed maker's seeds: real
# frames and pages, the device simulator's answers. At most -j targets run at once (3 unless told),
# one core each. A finding stops its target, leaves the input in build-asan/fuzz-artifacts and fails
# the run. Then each corpus is minimised anew (-merge=1) over all the target has seen, and each
# target's figures are printed: executions, coverage (edges and features), corpus size.
#
#   scripts/fuzz.sh [-s seconds] [-j jobs] [target ...]     e.g. scripts/fuzz.sh -s 600 fuzz_klempos
#
# Before landing a change to a decoder, a masking rule or a page format, its target runs for 10
# minutes from its corpus, and the new corpus goes in with the change.
set -euo pipefail
cd "$(dirname "$0")/.."
sekundy=600
jobs=3
while getopts "s:j:" o; do
  case "$o" in
  s) sekundy="$OPTARG" ;;
  j) jobs="$OPTARG" ;;
  *) echo "usage: $0 [-s seconds] [-j jobs] [target ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

export CCACHE_DIR="${CCACHE_DIR:-$PWD/.cache/ccache}"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAVONA_SANITIZE=ON \
  -DPAVONA_FUZZ=ON -DPAVONA_BENCH=OFF > /dev/null
ninja -C build-asan -j"$jobs" fuzz/all > /dev/null

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for f in build-asan/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] && targets+=("$(basename "$f")")
  done
fi

rm -rf build-asan/fuzz-ziarna
build-asan/fuzz/fuzz-ziarna build-asan/fuzz-ziarna
mkdir -p build-asan/fuzz-artifacts

fuzz_dlugo() {
  local t="$1" s="$2" bin="build-asan/fuzz/$1" praca="build-asan/fuzz-praca/$1"
  local log="build-asan/fuzz-praca/$1.log"
  mkdir -p "$praca" "build-asan/fuzz-ziarna/$t" "fuzz/corpus/$t"
  if compgen -G "fuzz/regressions/$t/*" > /dev/null; then
    "$bin" fuzz/regressions/"$t"/* > "$log.regresje" 2>&1 \
      || { tail -n 40 "$log.regresje"; echo "$t: a regression input fails"; return 1; }
  fi
  local czas=(-max_total_time="$s")
  [ "$s" -gt 0 ] || czas=(-runs=0)
  "$bin" "${czas[@]}" -print_final_stats=1 -artifact_prefix="build-asan/fuzz-artifacts/$t-" \
    "$praca" "fuzz/corpus/$t" "build-asan/fuzz-ziarna/$t" > "$log" 2>&1 \
    || { tail -n 40 "$log"; echo "$t: finding, input in build-asan/fuzz-artifacts"; return 1; }
  # The corpus anew: the smallest set of all inputs seen that covers as much.
  local nowy="build-asan/fuzz-praca/$t.nowy"
  rm -rf "$nowy"
  mkdir -p "$nowy"
  "$bin" -merge=1 "$nowy" "fuzz/corpus/$t" "$praca" "build-asan/fuzz-ziarna/$t" > "$log.merge" 2>&1 \
    || { tail -n 20 "$log.merge"; echo "$t: merge failed"; return 1; }
  rm -rf "fuzz/corpus/$t"
  mv "$nowy" "fuzz/corpus/$t"
  local wykonane pokrycie
  wykonane="$(sed -n 's/^stat::number_of_executed_units: //p' "$log")"
  pokrycie="$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')"
  printf '%-28s %12s executions  %-22s corpus %d\n' "$t" "$wykonane" "$pokrycie" \
    "$(find "fuzz/corpus/$t" -type f | wc -l)"
}
export -f fuzz_dlugo
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_dlugo "$1" "$2"' _ {} "$sekundy"
