#!/usr/bin/env bash
# Set-up and build helper.
#   tools/dev.sh app   install missing packages, build, start the app
#   tools/dev.sh test  install missing packages, build, run every test, build
#                      everything again with clang (the suite builds with both
#                      compilers), then build the libFuzzer targets and run
#                      each briefly over its corpus, so they keep building
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev qtkeychain-qt6-dev libcurl4-openssl-dev python3
          fonts-noto-cjk dbus-daemon gnome-keyring clang libclang-rt-dev qt6-translations-l10n clang-format
          locales xvfb openbox xdotool)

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

# Everything, tests included, with clang and the same warnings as errors, in a
# build folder of its own; the suite runs once, from the GCC build.
clang_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON \
    -DQM_STRICT_WARNINGS=ON
  cmake --build build-clang -j "$jobs"
}

# The fuzz targets, in a build folder of their own (see fuzz/CMakeLists.txt),
# each run for a few seconds over a scratch copy of its corpus.
fuzz_smoke() {
  local jobs seconds=${QM_FUZZ_SECONDS:-10}
  jobs=$(nproc 2>/dev/null || echo 2)
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_FUZZ=ON \
    -DQM_BUILD_UI=OFF -DBUILD_TESTING=OFF -DQM_BUILD_BENCH=OFF
  cmake --build build-fuzz -j "$jobs" --target buildcode_fuzz showcase_fuzz startup_fuzz
  local scratch
  scratch=$(mktemp -d)
  local target max seeds
  for entry in "buildcode_fuzz 8192 fuzz/corpus" "showcase_fuzz 32768 tests/core/fixtures/showcase_reply.json" \
              "startup_fuzz 8192 fuzz/corpus-startup"; do
    read -r target max seeds <<<"$entry"
    mkdir -p "$scratch/$target"
    if [ -d "$seeds" ]; then cp "$seeds"/* "$scratch/$target/"; else cp "$seeds" "$scratch/$target/"; fi
    echo "Fuzzing $target for ${seconds}s"
    # A finding stops the run and leaves its input in build-fuzz/.
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len="$max" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/$target-" "$scratch/$target"
  done
  rm -rf "$scratch"
}

case "${1:-}" in
  app)
    install_missing
    build
    exec ./build/quellmark
    ;;
  test)
    install_missing
    build -DQM_WERROR=ON -DQM_STRICT_WARNINGS=ON
    # A test that hangs fails at its time-out, far past the slowest healthy
    # one on a loaded machine (some 20 s on a quiet one, 6 minutes with two
    # suites at once on a loaded one), instead of holding the run for
    # ctest's 1,500 s.
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 1200 -j "$(nproc 2>/dev/null || echo 2)")
    clang_build
    fuzz_smoke
    ;;
  *)
    echo "usage: tools/dev.sh app|test" >&2
    exit 2
    ;;
esac
