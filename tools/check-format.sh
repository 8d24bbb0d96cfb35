#!/usr/bin/env bash
# tools/check-format.sh: lists the C++ files of the tree that clang-format
# (.clang-format at the top) would change, and fails if there are any.
# tools/check-format.sh --fix (make format): formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')

if [ "${1:-}" = --fix ]; then
    clang-format -i -- "${files[@]}"
    exit 0
fi

unformatted=()
for file in "${files[@]}"; do
    clang-format -- "$file" | cmp -s - "$file" || unformatted+=("$file")
done
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "Not formatted as .clang-format says (make format fixes them):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
