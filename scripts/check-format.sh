#!/usr/bin/env bash
# Checks that every tracked C++ source reads as clang-format writes it with the repository's
# .clang-format, and names each file that does not (`clang-format -i <file>` mends it).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format > /dev/null ||
  { echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h' | sort)
fi
# One report line per difference, "path:line:column: error: ..."; the paths alone are kept.
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 |
  sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' | sort -u || true)
if [ -n "$bad" ]; then
  echo "check-format: these files are not as clang-format writes them:" >&2
  printf '  %s\n' $bad >&2
  exit 1
fi
echo "check-format: ${#files[@]} files are as clang-format writes them"
