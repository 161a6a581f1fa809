#!/usr/bin/env bash
# Takes the pictures of docs/ that the README shows, under Xvfb on a 1366 x 768 screen: the desktop
# with a tile in each state, a sensor chart, the readings list, the sensor dialog and the installation
# wizard's first page and connection choice.
#
# Each picture is made by the test that shows its window over a stored controller, sensors and
# readings: ZapiszZrzutOkna (tests/support/sprawdzenieokna.h) saves the window as <name>.png when
# PAVONA_ZRZUTY names a folder. This script builds, then runs those tests on the X server of xvfb-run
# instead of the offscreen platform. To add a picture, call ZapiszZrzutOkna in the test that shows the
# window and add the test's name below.
#
# usage: scripts/zrzuty.sh [folder]   (default docs/)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="$(realpath -m "${1:-docs}")"
testy=(
  EkranPulpitu.DesktopWithATileInEachStateFitsAndKeepsTheTilesLooks  # pulpit.png
  EkranWykresow.SensorChartFitsWithItsSeriesBoxesAndStatisticsWhole  # wykres.png
  EkranList.ReadingsListFitsTheScreen                                # rejestracje.png
  EkranKonfiguracji.SensorDialogFitsInBothWorkModes                  # czujnik.png
  EkranKreatora.EveryPageOfTheInstallationWizardFitsTheScreen        # kreator.png, kreator_podlaczenie.png
)

scripts/install-deps.sh
scripts/build.sh
mkdir -p "$folder"
# The tests' own command lines, as CTest knows them (program and filter), without CTest's environment
# (it would choose the offscreen platform).
filtr="^($(IFS='|'; echo "${testy[*]}"))\$"
polecenia="$(cd build && ctest --show-only=json-v1 -R "$filtr" | python3 -c '
import json, shlex, sys
for t in json.load(sys.stdin)["tests"]:
    print(shlex.join(t["command"]))
')"
[ "$(printf '%s\n' "$polecenia" | grep -c .)" -eq "${#testy[@]}" ] || { echo "not every test was found: ${testy[*]}" >&2; exit 1; }
export PAVONA_ZRZUTY="$folder" QT_QPA_PLATFORM=xcb
# One X server for all; each test in a fresh process, as CTest runs them.
xvfb-run -a -s "-screen 0 1366x768x24 -nolisten tcp" bash -euo pipefail -c '
  while IFS= read -r polecenie; do
    eval "$polecenie" > /dev/null || { echo "failed: $polecenie" >&2; exit 1; }
  done' <<< "$polecenia"
ls -l "$folder"/*.png
