#!/usr/bin/env bash
# Installs the Debian 12 packages the program, its tests and its benchmarks need.
# A run with everything present asks dpkg once, in a few milliseconds, and installs
# nothing; one that finds packages missing names them before it installs them.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config libgtest-dev
  qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools
  firebird3.0-server-core libfbclient2 firebird-dev firebird3.0-utils firebird3.0-server
  libqrencode-dev libzint-dev
  cups cups-daemon cups-client cups-bsd libcups2-dev
  socat xvfb poppler-utils zbar-tools iproute2
  openbox x11-utils
  oxygen-icon-theme qt6-translations-l10n
  gdb  # where a test near its limit stands, printed by the test command
)

# One question to dpkg for the whole list (it fails when it knows none by a name:
# that one is missing, as are those it knows but does not have installed). Installed
# is installed whatever its selection (a package a technician put on hold, or marked
# for removal) and with its triggers still to run; one unpacked or half configured is
# not, and apt-get finishes it.
installed=" $(dpkg-query -W -f='${Package}=${Status}\n' "${PACKAGES[@]}" 2>/dev/null \
  | sed -n -E 's/^([^=]+)=[a-z]+ [a-z]+ (installed|triggers-pending|triggers-awaited)$/\1/p' | tr '\n' ' ' || true)"
missing=()
for p in "${PACKAGES[@]}"; do
  [[ $installed == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Instalando os pacotes que faltam (${missing[*]}): alguns minutos..."

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
