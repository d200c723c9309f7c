#!/usr/bin/env bash
# Builds the fuzz targets with clang++ (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds,
# starting from the seed corpus taken from tests/data/. A finding stops the
# script with a non-zero status; the input that caused it is left in
# BUILD_DIR/findings/TARGET/.
# Usage: fuzz/run.sh BUILD_DIR SECONDS|-runs=N [TARGET...]
#   -runs=N runs each target for N executions instead of a time.
set -uo pipefail
usage="usage: fuzz/run.sh BUILD_DIR SECONDS|-runs=N [TARGET...]"
dir=${1:?$usage}
secs=${2:?$usage}
shift 2
targets=("$@")
((${#targets[@]})) || targets=(fuzz_exchange_load fuzz_dialog_run fuzz_writer_calls)
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$dir" && dir=$(cd "$dir" && pwd) || exit 1
cd "$(dirname "$0")/.."
root=$(pwd)

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCL_FUZZ=ON -DCL_TESTS=OFF >"$dir/configure.log" 2>&1 ||
  { tail -n 40 "$dir/configure.log"; exit 1; }
ninja -C "$dir" -j"$jobs" "${targets[@]}" >"$dir/build.log" 2>&1 ||
  { tail -n 60 "$dir/build.log"; exit 1; }

# Seeds: every exchange file of the tests. The dialog target also gets them
# paired with settings files, after its marker.
seeds=$dir/seeds
rm -rf "$seeds"
mkdir -p "$seeds/files" "$seeds/dialog"
find "$root/tests/data" -type f -size -64k -print0 |
  while IFS= read -r -d '' f; do
    name=$(echo "${f#"$root/tests/data/"}" | tr '/' '_')
    cp "$f" "$seeds/files/$name"
  done
settings=("50\r\n50\r\n25\r\n25\r\n0\r\n0\r\n32\r\n32\r\n"
          "-10\r\n20\r\n1.5E2\r\n7\r\n1\r\n1\r\n100000\r\n3\r\n"
          "\xEF\xBB\xBF""0\r\n0\r\n1e-9\r\n0.001\r\n0\r\n1\r\n0\r\n2147483647\r\n")
for f in "$root"/tests/data/centerline/*.txt "$root"/tests/data/hostile/*.txt; do
  [ -f "$f" ] || { echo "no seed files: $f"; exit 1; }
  for k in "${!settings[@]}"; do
    { cat "$f"; printf '\0DAT\0'; printf -- "${settings[$k]}"; } \
      >"$seeds/dialog/$(basename "$f" .txt)_$k"
  done
done

limit=-max_total_time=$secs
[[ $secs == -runs=* ]] && limit=$secs

status=0
for t in "${targets[@]}"; do
  corpus=$dir/corpus/$t
  findings=$dir/findings/$t
  mkdir -p "$corpus" "$findings"
  extra=()
  [ "$t" = fuzz_dialog_run ] && extra=("$seeds/dialog")
  echo "--- $t: $limit"
  UBSAN_OPTIONS=print_stacktrace=1 "$dir/fuzz/$t" "$limit" -timeout=60 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$seeds/files" "${extra[@]}" >"$dir/$t.log" 2>&1
  rc=$?
  grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$dir/$t.log"
  if ((rc != 0)); then
    status=1
    echo "--- $t: FINDING (exit $rc); see $dir/$t.log"
    grep -E -A 25 '^==[0-9]+==ERROR|runtime error|fuzz check failed|ALARM|out-of-memory' \
      "$dir/$t.log" | head -n 60
    ls "$findings"
  fi
done
exit $status
