#!/usr/bin/env bash
# Installs what is missing, builds what changed, prepares the station (a new local
# database on the first run) and starts the program. On a station already set up,
# with nothing changed, each of the first three finds its work done at once and
# says nothing (the installer says the station is ready): the program comes up
# nearly as soon as it would alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh --target sabrel22 sabrel22-instalar
./build/sabrel22-instalar
exec ./build/sabrel22
