#!/usr/bin/env bash
# Fails when clang-format, with the repository's .clang-format, would change
# any C++ source file of the project (as `clang-format --dry-run -Werror`).
# Usage: tools/check-format.sh [ROOT]. Run `clang-format -i FILE` to mend one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc')
else
  mapfile -t files < <(find . -path './build*' -prune -o \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -type f -print)
fi
if ((${#files[@]} == 0)); then
  echo "check-format: no source files"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "check-format: the files above differ from the repository's format"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
