#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq \
  g++ cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld \
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libqt6sql6-ibase libqt6opengl6-dev libxkbcommon-dev \
  libqcustomplot-dev \
  firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev \
  libcurl4-openssl-dev libssl-dev python3-aiosmtpd openssl \
  libgtest-dev googletest \
  python3 python3-pymodbus libmodbus-dev \
  iproute2 util-linux procps xvfb xauth fonts-dejavu-core libfaketime \
  > /dev/null
