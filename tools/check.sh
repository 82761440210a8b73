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

# Every JSON file in the layout of tools/json-format.py (Syntax.json is broken on purpose).
git ls-files -z '*.json' ':!tests/engine/resources/data/Broken/Syntax.json' | xargs -0 python3 tools/json-format.py --check
echo "check: JSON layout passes"
