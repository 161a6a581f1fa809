#!/usr/bin/env bash
# Installs what is missing, builds, prepares a program folder of its own (out/home) and starts the
# monitoring program there. Extra arguments go to the program ("/D", "/K").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export PAVONA_HOME="${PAVONA_HOME:-$PWD/out/home}"
mkdir -p "$PAVONA_HOME"
# Every program of this project that the monitoring program starts, beside it where it looks for
# it: the built file under build/ and its place in the program folder, one line each.
siblings=(
  "app/sendrix/sendrix EMAIL_SENDER/sendrix"
  "app/Wardhall/wardhall wardhall"
  "app/mendwell/mendwell mendwell"
  "app/hoardkit/hoardkit hoardkit"
)
for entry in "${siblings[@]}"; do
  read -r built placed <<< "$entry"
  mkdir -p "$(dirname "$PAVONA_HOME/$placed")"
  cp "build/$built" "$PAVONA_HOME/$placed"
done
# The shipped empty databases, created when missing.
build/tools/initdb/pavona-initdb "$PAVONA_HOME"
# A program folder of its own works on the embedded engine: no database server is needed.
if [ ! -e "$PAVONA_HOME/ustawienia.ini" ]; then
  printf '[Parametry]\r\nPrefix=embedded:\r\n' > "$PAVONA_HOME/ustawienia.ini"
fi
exec build/app/pavonaSOFT/pavonaSOFT "$@"
