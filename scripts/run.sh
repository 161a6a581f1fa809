#!/usr/bin/env bash
# Installs what is missing, builds, prepares a program folder of its own (out/home) and starts the
# monitoring program there. Extra arguments go to the program ("/D", "/K").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export PAVONA_HOME="${PAVONA_HOME:-$PWD/out/home}"
mkdir -p "$PAVONA_HOME"
# The e-mail sender beside it, as the start-up expects it.
mkdir -p "$PAVONA_HOME/EMAIL_SENDER"
cp build/app/sendrix/sendrix "$PAVONA_HOME/EMAIL_SENDER/"
# The sibling programs beside it, where it looks for them: user administration, repair (daily backup,
# night optimisation) and archiving.
for p in Wardhall/wardhall mendwell/mendwell hoardkit/hoardkit; do
  cp "build/app/$p" "$PAVONA_HOME/"
done
# The shipped empty databases, created when missing.
build/tools/initdb/pavona-initdb "$PAVONA_HOME"
# A program folder of its own works on the embedded engine: no database server is needed.
if [ ! -e "$PAVONA_HOME/ustawienia.ini" ]; then
  printf '[Parametry]\r\nPrefix=embedded:\r\n' > "$PAVONA_HOME/ustawienia.ini"
fi
exec build/app/pavonaSOFT/pavonaSOFT "$@"
