#!/usr/bin/env bash
# The unit tests as a Windows program: cross-builds core_tests.exe with
# mingw-w64 and runs it through ctest under Wine (Japanese locale, ANSI code
# page 932). Installs nothing: see scripts/install-deps.
# Usage: e2e/run-windows-tests.sh [BUILD_DIR]   (default build/win)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/win}")
for tool in cmake ninja x86_64-w64-mingw32-g++-posix wine wineserver; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (see scripts/install-deps)"; exit 1; }
done
locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' || { echo "missing locale ja_JP.UTF-8"; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw64-cross.cmake" \
  >/dev/null
ninja -C "$build" -j2 core_tests
cd "$build"
ctest --output-on-failure
