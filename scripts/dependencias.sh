#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and be tested, when missing.
set -euo pipefail

PACOTES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  libqt6sql6-ibase libqt6sql6-sqlite qt6-multimedia-dev
  qt6-charts-dev libqt6opengl6-dev  # the owner's charts; Qt Charts' CMake package needs Qt OpenGL's
  firebird3.0-server-core firebird3.0-utils firebird-dev
  firebird3.0-server  # a private server for the tests of several workstations
  libarchive-dev
  poppler-utils  # pdftotext, pdftoppm: the tests read the text of the PDFs the reports write and render their pages
  libqrencode-dev  # the PIX codes' QR
  zbar-tools  # zbarimg: the tests decode the QR codes the program draws
  desktop-file-utils  # the package check validates the menu entry
  xvfb openbox x11-utils  # the focus tests also run under a real X display with a window manager
)

faltando=()
for p in "${PACOTES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltando+=("$p")
  fi
done
[ ${#faltando[@]} -eq 0 ] && exit 0

echo "Instalando pacotes que faltam: ${faltando[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO="sudo"; else
    echo "Execute como administrador (root) ou instale o sudo: faltam ${faltando[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${faltando[@]}"
