#!/usr/bin/env bash
# The stand-in check on a small source tree that gets every disagreement
# wrong once: a marked function that is not listed, a listed one that is
# not marked, an owner that is no folder, a malformed marker and a marker
# with no definition after it. Multi-line comments and signatures, and a
# marked variable, are read right.
#
#   standins_fixture.sh CHECK
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/base" "$tree/src/draw"

cat >"$tree/src/base/STANDINS.md" <<'LIST'
# Stand-ins

| Function | File            | Owner |
|----------|-----------------|-------|
| kept     | src/draw/a.cpp  | draw  |
| `count`  | src/draw/a.cpp  | draw  |
| gone     | src/draw/a.cpp  | draw  |
LIST
cat >"$tree/src/draw/a.cpp" <<'CODE'
// A file that mentions STAND-IN markers in its prose.
// STAND-IN(draw): draws what it keeps, with a comment
// on two lines.
void kept(int a,
          int b) {}
// STAND-IN(draw): counts.
int count = 0;
// STAND-IN(draw): not in the list.
static int unlisted() { return 0; }
// STAND-IN(nowhere): owned by no folder.
void lost();
// STAND-IN draw: without its parentheses.
void malformed() {}
// STAND-IN(draw): at the end of the file.
CODE

err=$(bash "$check" "$tree" 2>&1 >/dev/null)
rc=$?
expected="error: src/draw/a.cpp:12: malformed marker (expected \"// STAND-IN(owner): what the real one does\")
error: src/draw/a.cpp:14: marker without a definition after it
error: lost (src/draw/a.cpp): owner nowhere is not a folder of src/
error: marked but not listed in src/base/STANDINS.md: lost src/draw/a.cpp nowhere
error: marked but not listed in src/base/STANDINS.md: unlisted src/draw/a.cpp draw
error: listed but not marked: gone src/draw/a.cpp draw"
if [ $rc -eq 0 ] || [ "$err" != "$expected" ]; then
  printf 'FAIL: exit status %s, report:\n%s\nexpected:\n%s\n' "$rc" "$err" "$expected"
  exit 1
fi
echo "ok"
