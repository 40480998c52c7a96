#!/usr/bin/env bash
# Fails when a line changed since the base commit named in .ci/format-base is
# not formatted as the root .clang-format says, and prints the fix as a diff.
# Only changed lines count, so code nobody touched since the base never fails
# the check. Uncommitted changes count too: run it before a commit. With
# --fix it rewrites those lines in the working tree instead.
set -euo pipefail
cd "$(dirname "$0")/.."

base=$(tr -d '[:space:]' < .ci/format-base)
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  # A shallow clone lacks the base; the last commit is the most it can check.
  if ! git cat-file -e "HEAD~1^{commit}" 2>/dev/null; then
    echo "check-format: neither the base $base nor HEAD~1 is in this clone; nothing to compare" >&2
    exit 0
  fi
  echo "check-format: the base $base is not in this clone; checking the last commit only" >&2
  base=HEAD~1
fi

if [ "${1:-}" = "--fix" ]; then
  git clang-format --quiet "$base" || true
  exit 0
fi

fixes=$(git clang-format --quiet --diff "$base")
if [ -n "$fixes" ]; then
  printf '%s\n' "$fixes"
  echo "check-format: lines changed since $base are not formatted; 'make format' fixes them" >&2
  exit 1
fi
