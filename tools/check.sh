#!/usr/bin/env bash
# Static checks of the source tree that CI runs beside the test suite: each prints what it
# finds and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

# Every C++ file in the project's clang-format style (clang-format 14, see .clang-format).
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "check: formatting passes"

# Every #include of engine/ or game/ code along the README's direction of dependencies.
tools/check-includes.py
