#!/usr/bin/env bash
# Builds the save-stream reader's libFuzzer target with clang (ASan + UBSan) and runs it for
# SECONDS (default 60) from the seed corpus in tests/fuzz/corpus/nrbf. New inputs collect in
# build-fuzz-nrbf/corpus, crashes in build-fuzz-nrbf/artifacts.
#   tools/fuzz-nrbf.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build-fuzz-nrbf"
mkdir -p "$out/corpus" "$out/artifacts"
if ! command -v clang++ > /dev/null; then
  echo "fuzz-nrbf: clang++ is missing (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 1
fi

clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$root"/engine/nrbf/*.cpp "$root/tests/fuzz/NrbfReaderFuzz.cpp" -o "$out/nrbf_reader_fuzz"

"$out/nrbf_reader_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
  "$out/corpus" "$root/tests/fuzz/corpus/nrbf"
