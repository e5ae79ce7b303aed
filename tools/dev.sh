#!/usr/bin/env bash
# Set-up and build helper.
#   tools/dev.sh app   install missing packages, build, start the app
#   tools/dev.sh test  install missing packages, build, run every test
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev qtkeychain-qt6-dev
          fonts-noto-cjk dbus-daemon gnome-keyring)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build build -j "$jobs"
}

case "${1:-}" in
  app)
    install_missing
    build
    exec ./build/quellmark
    ;;
  test)
    install_missing
    build -DQM_WERROR=ON
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
    ;;
  *)
    echo "usage: tools/dev.sh app|test" >&2
    exit 2
    ;;
esac
