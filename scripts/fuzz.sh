#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/ and runs each for a fixed
# time on its corpus: the seeds in fuzz/seeds, the conformance corpora and whatever earlier runs
# found, kept in build-fuzz/corpus. Any sanitizer report, crash, leak or time-out fails the run;
# its input is left in build-fuzz/findings.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(manifest_reader_fuzz bridge_arguments_fuzz load_lumopack_fuzz)
build_dir=build-fuzz

# The fuzz configuration of CMakePresets.json.
scripts/build.sh fuzz

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/fuzz/ubsan.supp"
export ASAN_OPTIONS="detect_leaks=1"
mkdir -p "$build_dir/findings"
status=0
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  corpus="$build_dir/corpus/$name"
  mkdir -p "$corpus"
  seeds=("fuzz/seeds/$name")
  case $name in
    manifest_reader) seeds+=(tests/pack/corpora/json); max_len=16384 ;;
    load_lumopack) seeds+=(tests/pack/corpora/zip); max_len=262144 ;;
    bridge_arguments) max_len=4096 ;;
  esac
  log="$build_dir/findings/$name.log"
  echo "=== $target: $seconds s"
  if "$build_dir/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=60 \
      -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$build_dir/findings/$name-" \
      "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    grep -E '^Done [0-9]+ runs' "$log" || tail -n 3 "$log"
  else
    status=1
    echo "FINDING in $target (log: $log):"
    grep -E -A 30 'ERROR|runtime error|deadly signal|Timeout|leak' "$log" | head -n 60
  fi
done
exit $status
