#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the main suite, the libraries without
# Widgets under AddressSanitizer/UBSan, the polling thread's tests under ThreadSanitizer, and a short
# run of each fuzz target. Each stage prints its wall-clock and processor time, and at the end the main
# suite's ten slowest tests, so that growth is seen. The exit status is 0 only when every stage passed.
#
# Options:
#   --load              run under load: one busy process per core the script may use (pin the script with
#                       taskset to choose the cores), and every test's wait for an answer five times longer
#   --tests-per-core N  tests run at once per core (default 2, at most 32 at once unless this is given)
set -euo pipefail
cd "$(dirname "$0")/.."
# Every stage runs in a zone with both clock changes, so a test that assumes UTC fails here first.
export TZ="${TZ:-Europe/Warsaw}"
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.cache/ccache}"
load=0
per_core=""
while [ $# -gt 0 ]; do
  case "$1" in
    --load) load=1 ;;
    --tests-per-core)
      [ $# -ge 2 ] && [ "$2" -ge 1 ] 2> /dev/null || { echo "--tests-per-core needs a number of at least 1" >&2; exit 2; }
      per_core="$2"
      shift ;;
    *) echo "usage: $0 [--load] [--tests-per-core N]" >&2; exit 2 ;;
  esac
  shift
done
# nproc counts the cores this process may run on, so a script pinned by taskset sees its own.
jobs="$(nproc)"
# Tests mostly wait (time-outs of silent devices, timers of windows), so they run two per core, but
# never more than 32 at once: beyond that a large machine gains little, while each test still spawns
# its threads, pseudo-terminals and databases, and its timing margins shrink.
if [ -n "$per_core" ]; then
  test_jobs=$((jobs * per_core))
else
  test_jobs=$((jobs * 2))
  [ "$test_jobs" -le 32 ] || test_jobs=32
fi

# Processor seconds (user and system) of the finished child processes so far, in $cpu: with the
# wall-clock time they show what a stage would take on another number of cores. The builtin writes to a
# file so that it runs in this shell, not in a subshell that has no children.
cpu_file="$(mktemp)"
chain_dir="$(mktemp -d)"
chain_pid=""
test_tmp=""
busy=()
# A bound against a hung test only: the clock-change nights of the assembled program take minutes of
# real polling each.
suite_timeout=900
declare -A configuring=()
trap '[ -z "$chain_pid" ] || stop_chain; [ "${#configuring[@]}" -eq 0 ] || stop_configuring; [ "${#busy[@]}" -eq 0 ] || kill "${busy[@]}" 2> /dev/null; rm -rf "$cpu_file" "$chain_dir"; [ -z "$test_tmp" ] || rm -rf "$test_tmp"' EXIT
if [ "$load" -eq 1 ]; then
  # Busy loops on the same cores (they inherit this script's affinity), at the tests' own priority: the
  # shared machine CI may run on. The tests' waits for answers grow five times (tests/support).
  # Each rests a millisecond about every 25 ms, as the compiler and test jobs of a busy machine end and
  # start: a loop that never rests was seen to keep a runnable process of another session (a program
  # started detached) off its core for minutes, which no real load does.
  for _ in $(seq "$jobs"); do
    bash -c 'exec 9<> <(:); while :; do for ((i = 0; i < 20000; i++)); do :; done; read -t 0.001 -u 9; done' &
    busy+=("$!")
  done
  export PAVONA_TEST_SKALA_CZASU=5
  suite_timeout=1500
  echo "under load: ${#busy[@]} busy processes, $test_jobs tests at once"
fi
# The tests keep their databases and folders in the temporary folder. On a file system in memory the
# engine's forced writes cost nothing, which takes a tenth off the suite; /dev/shm serves when it has
# room (a container may give it only a few megabytes).
if [ -z "${PAVONA_KEEP_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] \
    && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 1048576 ]; then
  test_tmp="$(mktemp -d /dev/shm/pavona-tests.XXXXXX)"
  # Tests that run a part as an ordinary user (root's rights hide what a file's rights do) must reach
  # their folders in it; nothing in it can be listed by another user.
  chmod 0711 "$test_tmp"
  export TMPDIR="$test_tmp"
fi
cpu=0
cpu_now() {
  times > "$cpu_file"
  cpu=$(awk 'END { n = split($0, a, /[ ms]+/); s = 0
    for (i = 1; i + 1 <= n; i += 2) if (a[i] != "") s += a[i] * 60 + a[i + 1]; printf "%d", s }' "$cpu_file")
}
# The output of the tests a ctest log reports failed, each cut to its first lines, then the list:
# printed last, so that the end of a long log shows why a stage failed.
failures() {
  awk '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { p = /\*\*\*/ && !/\*\*\*Skipped/; n = 0 }
    /^ +Start +[0-9]+: / { p = 0 }
    /^The following tests FAILED:/ { p = 0 }
    p && n++ < 60 { print substr($0, 1, 300) }
  ' "$1"
  sed -n '/^The following tests FAILED:/,$p' "$1" | grep -v "(Skipped)" || true
}
start_all=$SECONDS
stage_start=$SECONDS
stage_cpu=0
stage_name=""
times=()
row() {
  times+=("$(printf '%-58s %5d s %7d s' "$1" "$2" "$3")")
  echo "-- $1: $2 s, processor $3 s"
}
stage() {
  if [ -n "$stage_name" ]; then
    cpu_now
    row "$stage_name" $((SECONDS - stage_start)) $((cpu - stage_cpu))
  fi
  stage_name="$1"
  stage_start=$SECONDS
  cpu_now
  stage_cpu=$cpu
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}
summary() {
  stage ""
  if [ "$overlap" -eq 1 ]; then
    echo "== stage times ($jobs jobs; a build beside a test stage overlaps it)"
  else
    echo "== stage times ($jobs jobs)"
  fi
  printf '%-58s %7s %9s\n' "" "wall" "processor"
  printf '%s\n' "${times[@]}"
  cpu_now
  printf '%-58s %5d s %7d s\n' "total" $((SECONDS - start_all)) "$cpu"
}
# The ten slowest tests of the main suite, from its log, so that a test that grows is seen. awk reads
# the whole sorted list: a reader that stops early (head) kills sort with SIGPIPE, which pipefail turns
# into a failed run.
slowest() {
  [ -f build/ctest.log ] || return 0
  echo "== ten slowest tests of the main suite"
  sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: +([^ ]+) .* ([0-9]+\.[0-9]+) sec$/\2 \1/p' build/ctest.log \
    | sort -rn | awk 'NR <= 10 { printf "%8.1f s  %s\n", $1, $2 }'
}
# Ends the run after a failed stage: the table so far, then why.
fail() {
  stop_chain
  summary
  echo "$1"
  exit 1
}

# The builds beside the tests. The tests mostly wait (for devices' time-outs, timers, other
# processes), so the sanitizer build and then the main build run one after the other in one chain in
# the idle scheduling class, which gets a core only while no test wants it, so the tests see no more
# load than alone and their waits are unchanged. The trees are configured at the normal class, all at
# once from the start (configuring is a run of many short processes, which the idle class would hold
# back for minutes), and each build waits only for its own tree. When a test stage needs a build of the
# chain that is not done yet, the chain goes to the normal class until that build is done, then back to the idle
# class for the next. Each build's wall-clock and processor time are a row of their own.
# Going back from the idle class needs root or a nice limit of 20 (ulimit -e), which a container may
# not give: without it the chain would stay idle (and under --load get almost nothing beside the busy
# loops), so then each build runs alone before its test stage.
overlap=0
! chrt --idle 0 chrt --other 0 true > /dev/null 2>&1 || overlap=1
# Sets <pid> and the processes it started to the scheduling class <policy option> (-o normal, -i
# idle), each before its children are listed, so that a child started meanwhile inherits the class.
set_class() {
  local c
  chrt -a "$1" -p 0 "$2" > /dev/null 2>&1 || true
  for c in $(pgrep -P "$2" || true); do
    set_class "$1" "$c"
  done
}
# The processes started by the given ones, parents first.
descendants() {
  local p c
  for p in "$@"; do
    for c in $(pgrep -P "$p" || true); do
      echo "$c"
      descendants "$c"
    done
  done
}
configure_main() { scripts/build.sh --configure; }
# One sanitizer build compiles the libraries without windows once for their tests and for the fuzz
# targets.
configure_asan() {
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAVONA_SANITIZE=ON \
    -DPAVONA_FUZZ=ON -DPAVONA_BENCH=OFF
}
configure_tsan() {
  CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAVONA_TSAN=ON
}
build_main() { ninja -C build -j"$jobs"; }
build_asan() { ninja -C build-asan -j"$jobs"; }
build_tsan() { ninja -C build-tsan -j"$jobs"; }
# The three trees are configured at once, each in the background from the start: a build waits only
# for its own tree. Each writes its status when done.
configure_all() {
  local tree
  for tree in tsan asan main; do
    (
      status=0
      "configure_$tree" > "$chain_dir/configure-$tree.log" 2>&1 || status=$?
      echo "$status" > "$chain_dir/configure-$tree.tmp"
      mv "$chain_dir/configure-$tree.tmp" "$chain_dir/configure-$tree.status"
    ) &
    configuring[$tree]=$!
  done
}
# A run that ends early (a failed build) stops the configuring still going, which would otherwise
# write into the removed chain folder after the script's end.
# Only a tree without its status is still being configured (a finished one's number may be reused).
stop_configuring() {
  local tree pids
  for tree in "${!configuring[@]}"; do
    [ ! -f "$chain_dir/configure-$tree.status" ] || continue
    mapfile -t pids < <(descendants "${configuring[$tree]}")
    kill "${configuring[$tree]}" "${pids[@]}" 2> /dev/null || true
    wait "${configuring[$tree]}" 2> /dev/null || true
  done
}
# configure_status <tree>: waits for the tree's configuring and prints its status.
configure_status() {
  while [ ! -f "$chain_dir/configure-$1.status" ]; do
    sleep 0.2
  done
  cat "$chain_dir/configure-$1.status"
}
# configured <tree>: waits for the tree's configuring; ends the run when it failed.
configured() {
  if [ "$(configure_status "$1")" -ne 0 ]; then
    tail -n 40 "$chain_dir/configure-$1.log"
    fail "configuring the $1 tree failed"
  fi
}
chain_steps=(main asan)
declare -A chain_log=([asan]=build-asan/build.log [main]=build/build.log)
declare -A chain_name=([asan]="AddressSanitizer/UBSan build (with the fuzz targets)" [main]="main build")
# Each step writes its start, then its end, status and the chain's processor seconds so far. The
# chain's shell holds on after the last build until join_chain releases it: bash collects a finished
# child at once, and a chain collected during a test stage would count in that stage's processor time.
start_chain() {
  [ "$overlap" -eq 1 ] || return 0
  mkfifo "$chain_dir/hold"
  (
    chrt --idle -p 0 "$BASHPID" > /dev/null 2>&1 || true
    for step in "${chain_steps[@]}"; do
      echo "$SECONDS" > "$chain_dir/$step.start"
      status="$(configure_status "$step")"
      if [ "$status" -eq 0 ]; then
        "build_$step" > "${chain_log[$step]}" 2>&1 || status=$?
      else
        cp "$chain_dir/configure-$step.log" "${chain_log[$step]}"
      fi
      times > "$chain_dir/times"
      cpu=$(head -n 2 "$chain_dir/times" | awk '{ n = split($0, a, /[ ms]+/)
        for (i = 1; i + 1 <= n; i += 2) if (a[i] != "") s += a[i] * 60 + a[i + 1] } END { printf "%d", s }')
      echo "$SECONDS $status $cpu" > "$chain_dir/$step.tmp"
      mv "$chain_dir/$step.tmp" "$chain_dir/$step.done"
      [ "$status" -eq 0 ] || break
      # A wait for this build may have set the chain to the normal class: the next is only beside.
      chrt --idle -p 0 "$BASHPID" > /dev/null 2>&1 || true
    done
    read -r _ < "$chain_dir/hold" || true
  ) &
  chain_pid=$!
  echo "== ${chain_name[main]}, then the ${chain_name[asan]}: beside the stages that follow (logs in ${chain_log[main]}, ${chain_log[asan]})"
}
chain_cpu_before=0
# wait_build <step>: the chain's build <step> done, between two stages; without the overlap the build
# runs now as a stage of its own.
wait_build() {
  local step="$1" end status cpu_total
  if [ "$overlap" -eq 0 ]; then
    stage "${chain_name[$step]}"
    configured "$step"
    "build_$step" > "${chain_log[$step]}" 2>&1 || { tail -n 60 "${chain_log[$step]}"; fail "${chain_name[$step]} failed"; }
    stage ""
    return 0
  fi
  if [ ! -f "$chain_dir/$step.done" ]; then
    set_class -o "$chain_pid"
    while [ ! -f "$chain_dir/$step.done" ] && kill -0 "$chain_pid" 2> /dev/null; do
      sleep 1
    done
    # Whatever was started meanwhile goes back beside the tests.
    set_class -i "$chain_pid"
  fi
  [ -f "$chain_dir/$step.done" ] || fail "${chain_name[$step]} ended without a result"
  read -r end status cpu_total < "$chain_dir/$step.done"
  row "${chain_name[$step]}" $((end - $(cat "$chain_dir/$step.start"))) $((cpu_total - chain_cpu_before))
  chain_cpu_before=$cpu_total
  if [ "$status" -ne 0 ]; then
    tail -n 60 "${chain_log[$step]}"
    fail "${chain_name[$step]} failed"
  fi
}
# After the last build: the chain's processes are collected, their processor time then being the
# script's own and not a part of the next stage.
join_chain() {
  [ -n "$chain_pid" ] || return 0
  echo > "$chain_dir/hold"
  wait "$chain_pid" || true
  chain_pid=""
  cpu_now
  stage_cpu=$cpu
}
stop_chain() {
  [ -n "$chain_pid" ] || return 0
  local pids
  mapfile -t pids < <(descendants "$chain_pid")
  kill "$chain_pid" "${pids[@]}" 2> /dev/null || true
  wait "$chain_pid" 2> /dev/null || true
  chain_pid=""
}

stage "packages"
scripts/install-deps.sh || fail "installing the packages failed"

# The three trees configured at once; the smallest build first, so that the chain's builds run beside
# the test stages: the main build beside the thread sanitizer's tests, the sanitizer build beside the
# main suite, which mostly waits (on two cores it left most of a core idle for its whole run). The
# sanitizer tests and the fuzz runs come last.
mkdir -p build build-asan build-tsan
configure_all
start_chain

stage "ThreadSanitizer build (with configuring its tree)"
configured tsan
build_tsan > build-tsan/build.log 2>&1 || { tail -n 60 build-tsan/build.log; fail "ThreadSanitizer build failed"; }

stage "ThreadSanitizer tests"
# Busy rather than waiting: one per core.
(cd build-tsan && TSAN_OPTIONS="suppressions=$PWD/../tests/tsan.supp detect_deadlocks=0 halt_on_error=1" \
  ctest -j"$((test_jobs / 2))" --output-on-failure -L threads > ../build-tsan/ctest.log 2>&1) \
  || { failures build-tsan/ctest.log; fail "thread sanitizer tests failed"; }
grep -E "tests passed|tests failed" build-tsan/ctest.log
stage ""
wait_build main

stage "main suite"
status=0
(cd build && ctest -j"$test_jobs" --output-on-failure --timeout "$suite_timeout" 2>&1 | tee ctest.log) || status=$?
if [ "$status" -ne 0 ]; then
  stop_chain
  summary
  slowest
  failures build/ctest.log
  grep -E "tests passed|tests failed" build/ctest.log | tail -n 1
  exit "$status"
fi

stage ""
wait_build asan
join_chain

stage "AddressSanitizer/UBSan tests"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest -j"$test_jobs" --output-on-failure -L 'common|protocol|pages|parameters|acquisition|database|mailer' > ../build-asan/ctest.log 2>&1) \
  || { failures build-asan/ctest.log; fail "sanitizer tests failed"; }
grep -E "tests passed|tests failed" build-asan/ctest.log

stage "fuzz runs"
# Each target replays its regression inputs (fuzz/regressions/<target>: inputs that once found a
# fault), then fuzzes from its corpus (fuzz/corpus/<target>: real frames and pages and what longer
# runs learned, scripts/fuzz.sh), so that its short run starts deep. What a run adds stays in the build
# folder. One time budget for all targets (80 s unless PAVONA_FUZZ_SECONDS gives each target its
# own), at least 4 s each, so that new decoders' targets do not lengthen the run. A target uses one
# core, so as many run side by side as there are cores.
targets=()
for f in build-asan/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] && targets+=("$f")
done
[ "${#targets[@]}" -gt 0 ] || fail "no fuzz targets built"
per_target="${PAVONA_FUZZ_SECONDS:-$(( 80 / ${#targets[@]} ))}"
[ "$per_target" -ge 4 ] || per_target=4
fuzz_one() {
  local t
  t="$(basename "$1")"
  if compgen -G "fuzz/regressions/$t/*" > /dev/null; then
    "$1" fuzz/regressions/"$t"/* > "$1.regressions.log" 2>&1 \
      || { tail -n 40 "$1.regressions.log"; echo "fuzz target $1: a regression input fails"; return 1; }
  fi
  local korpus=("build-asan/fuzz-corpus/$t")
  rm -rf "${korpus[0]}"
  mkdir -p "${korpus[0]}"
  [ ! -d "fuzz/corpus/$t" ] || korpus+=("fuzz/corpus/$t")
  "$1" -artifact_prefix=build-asan/ -max_total_time="$2" -print_final_stats=0 "${korpus[@]}" > "$1.log" 2>&1 \
    || { tail -n 40 "$1.log"; echo "fuzz target $1 failed"; return 1; }
  echo "$t: ok"
}
export -f fuzz_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$per_target" \
  || fail "fuzz runs failed"

summary
slowest
# The main suite's own closing line comes last.
grep -E "tests passed|tests failed" build/ctest.log | tail -n 1
exit 0
