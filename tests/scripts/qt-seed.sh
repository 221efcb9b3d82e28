#!/usr/bin/env bash
# scripts/build-qt-windows takes a packed Qt tree from its seed folder only when it is the
# current key's, its checksum matches and it holds a complete tree; otherwise it would build
# (--seed-only then exits 3). No Qt is built: the key is given, the trees are made up here, and
# everything happens in a temporary folder of the test's own.
#   tests/scripts/qt-seed.sh SCRIPT
set -euo pipefail
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qt-seed-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

key=qtbase-9.9.9_gcc-test_0123456789ab

# A seed folder holding a packed tree named `name`, whose checksum file states `sum` (empty:
# the right one) and whose tree has its .complete mark (`complete` yes or no).
make_seed() { # folder name sum complete
  local folder=$1 name=$2 sum=$3 complete=$4
  mkdir -p "$folder/tree/$name/bin" "$folder/tree/$name/plugins/platforms"
  echo "Qt6Core" >"$folder/tree/$name/bin/Qt6Core.dll"
  echo "qwindows" >"$folder/tree/$name/plugins/platforms/qwindows.dll"
  if [ "$complete" = yes ]; then
    printf '2026-12-01T00:00:00Z\nbuilt in 1782 s on 2 jobs\n' >"$folder/tree/$name/.complete"
  fi
  tar -cJf "$folder/$name.tar.xz" -C "$folder/tree" "$name"
  rm -rf "$folder/tree"
  if [ -z "$sum" ]; then
    (cd "$folder" && sha256sum "$name.tar.xz" >"$name.tar.xz.sha256")
  else
    echo "$sum  $name.tar.xz" >"$folder/$name.tar.xz.sha256"
  fi
}

run() { # seed cache -> status, output in $work/out
  local status=0
  PAGORA_QT_SEED=$1 PAGORA_QT_CACHE=$2 PAGORA_QT_KEY=$key "$script" --seed-only \
    >"$work/out" 2>"$work/err" || status=$?
  echo "$status"
}

# Taken: unpacked into the cache exactly as packed, and found there the next time.
make_seed "$work/good" "$key" "" yes
status=$(run "$work/good" "$work/cache1")
[ "$status" = 0 ] || fail "a good seed was not taken (status $status): $(cat "$work/err")"
[ "$(cat "$work/out")" = "$work/cache1/$key" ] || fail "printed $(cat "$work/out")"
[ -f "$work/cache1/$key/.complete" ] && [ -f "$work/cache1/$key/plugins/platforms/qwindows.dll" ] ||
  fail "the tree is not in the cache as packed"
[ "$(ls -A "$work/cache1")" = "$key" ] || fail "the cache holds more: $(ls -A "$work/cache1")"
rm "$work/good/$key.tar.xz"
status=$(run "$work/good" "$work/cache1")
[ "$status" = 0 ] || fail "the taken tree was not found again"

# Not taken: the cache stays empty and the script would build.
make_seed "$work/wrong-sum" "$key" "$(printf '0%.0s' {1..64})" yes
make_seed "$work/other-key" "qtbase-9.9.8_gcc-test_0123456789ab" "" yes
make_seed "$work/incomplete" "$key" "" no
mkdir -p "$work/no-sum" && make_seed "$work/no-sum" "$key" "" yes && rm "$work/no-sum/$key.tar.xz.sha256"
for case in wrong-sum other-key incomplete no-sum missing-folder; do
  status=$(run "$work/$case" "$work/cache-$case")
  [ "$status" = 3 ] || fail "$case: status $status, not 3 (would build)"
  [ -z "$(ls -A "$work/cache-$case" 2>/dev/null)" ] ||
    fail "$case: the cache holds $(ls -A "$work/cache-$case")"
done
grep -q "does not match its checksum" <(run "$work/wrong-sum" "$work/c" >/dev/null; cat "$work/err") ||
  fail "a wrong checksum is not told"

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "the seed is taken only when it is the key's, whole and as its checksum says"
