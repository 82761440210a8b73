#!/usr/bin/env bash
# Builds Stackfort and runs the whole test suite twice: an optimised build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer. Last, ThreadSanitizer checks the code that runs
# off the main thread (the analytics writer, the save file's writer, scenes loaded in the
# background, the services they share) in a build of only those tests. Each build has a folder of its own under build/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
}
# Each step's wall time goes to the log, so that a slow CI run shows where its minutes went.
timed() {
  local what=$1; shift
  local start=$SECONDS
  "$@"
  echo "== $what: $((SECONDS - start)) s"
}
run_suite() {
  local dir=$1; shift
  timed "configure $dir" configure "$dir" "$@"
  timed "build $dir" cmake --build "$dir" -j "$jobs"
  timed "tests $dir" bash -c "cd '$dir' && ctest --output-on-failure -j $jobs --timeout 600"
}

timed "install-deps" tools/install-deps.sh test
mkdir -p build
run_suite build/release -DCMAKE_BUILD_TYPE=Release
# The sanitizer builds keep line tables only (-g1): enough for the reports' stack traces, and a
# quarter less compile time than full debug information.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DSTACKFORT_SANITIZE=ON \
  -DSTACKFORT_BENCH=OFF

thread_tests=(test_engine_services test_engine_publisher test_engine_resources)
configure build/threads -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DSTACKFORT_THREAD_SANITIZE=ON \
  -DSTACKFORT_BENCH=OFF
timed "build build/threads" cmake --build build/threads -j "$jobs" --target "${thread_tests[@]}"
for test in "${thread_tests[@]}"; do
  echo "ThreadSanitizer: $test"
  STACKFORT_ASSETS="$PWD/assets" TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    "build/threads/tests/$test" --gtest_brief=1
done
