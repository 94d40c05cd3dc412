#!/usr/bin/env bash
# The one-definition check on a two-file program (fixtures/twice_*.cpp)
# that defines one function and one variable twice: the report names both
# and where each is defined, and nothing the halves may share; one half
# alone passes; among the libraries of a build tree, one the configuration
# does not build is skipped.
#
#   one_definition_fixture.sh CHECK OBJECT_A ARCHIVE_B
set -uo pipefail
check=$1
a=$2
b=$3
out=""
fail() {
  printf 'FAIL: %s\n%s\n' "$1" "$out"
  exit 1
}

clash_report() {  # first and second definer as shown
  printf '%s\n' "fixture: symbols defined more than once:" \
    "  twice_function()" "    defined in $1" "    defined in $2" \
    "  twice_value" "    defined in $1" "    defined in $2"
}

out=$(bash "$check" fixture "" "" "$a" "$b")
rc=$?
[ $rc -eq 1 ] || fail "two definitions: exit status $rc, expected 1"
[ "$out" = "$(clash_report "$a" "$b(twice_b.cpp.o)")" ] || fail "two definitions: unexpected report"

out=$(bash "$check" fixture "" "" "$a") || fail "one half alone reported"

# A build tree whose configuration builds libardeno_kept.a; an older
# libardeno_stale.a beside it defines the same symbols but is not built any
# more.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir "$tree/old"
cp "$b" "$tree/libardeno_kept.a"
cp "$b" "$tree/old/libardeno_stale.a"
echo "$tree/libardeno_kept.a" >"$tree/libraries.txt"
out=$(bash "$check" fixture "$tree" "$tree/libraries.txt" "$a")
rc=$?
[ $rc -eq 1 ] || fail "library tree: exit status $rc, expected 1"
expected="note: $tree/old/libardeno_stale.a is not built by this configuration; ignored
$(clash_report "$tree/libardeno_kept.a(twice_b.cpp.o)" "$a")"
[ "$out" = "$expected" ] || fail "library tree: unexpected report"

echo "$tree/libardeno_gone.a" >>"$tree/libraries.txt"
out=$(bash "$check" fixture "$tree" "$tree/libraries.txt" "$a" 2>&1) && fail "a library not built was accepted"
[[ "$out" == *"library $tree/libardeno_gone.a is not built"* ]] || fail "library not built: unexpected report"
echo "ok"
