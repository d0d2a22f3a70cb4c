#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ca-certificates
  libzip-dev zlib1g-dev rapidjson-dev libpng-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libxrandr-dev libgl1-mesa-dri libdbusmenu-glib-dev
  libgtk-layer-shell-dev libwayland-dev plasma-wayland-protocols
  libgtest-dev libgmock-dev libbenchmark-dev
  chromium xvfb openbox picom xdotool xclip wmctrl x11-utils x11-xserver-utils imagemagick
  mutter xfwm4 kwin-x11 dbus-daemon
  sway xwayland grim wayland-utils kwin-wayland gnome-shell
  fonts-inter fonts-noto-cjk
  zip unzip python3 ccache procps
  python3-fusepy libfuse2 fuse3 python3-dbus python3-gi libglib2.0-bin
  dpkg-dev file lintian desktop-file-utils appstream
  clang-14 libclang-rt-14-dev clang-format-14
)
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
