#!/usr/bin/env bash
# The no-X check on a one-file archive (fixtures/x_calls/x_calls.cpp) that
# calls Xlib, Xt and Motif, under the fixture's table: the floor that uses
# no X library is refused all three, the floor that uses Xlib alone the Xt
# and Motif ones, the floor that uses all three passes.
#
#   x_calls_fixture.sh CHECK NM TABLE X_LIBRARIES ARCHIVE
set -uo pipefail
check=$1
nm=$2
table=$3
x_libraries=$4
archive=$5
out=""
fail() {
  printf 'FAIL: %s\n%s\n' "$1" "$out"
  exit 1
}
name=$(basename "$archive")

out=$(bash "$check" "$nm" "$table" "$x_libraries" "bottom=$archive")
rc=$?
[ $rc -eq 1 ] || fail "bottom: exit status $rc, expected 1"
[ "$out" = "$name (bottom) calls X functions of libraries it does not use:
  x_calls.cpp.o: XFlush(Xlib) XmCreateLabel(Motif) XtDisplay(Xt) xmLabelWidgetClass(Motif)" ] ||
  fail "bottom: unexpected report"

out=$(bash "$check" "$nm" "$table" "$x_libraries" "low=$archive")
rc=$?
[ $rc -eq 1 ] || fail "low: exit status $rc, expected 1"
[ "$out" = "$name (low) calls X functions of libraries it does not use:
  x_calls.cpp.o: XmCreateLabel(Motif) XtDisplay(Xt) xmLabelWidgetClass(Motif)" ] ||
  fail "low: unexpected report"

# Two folders on one archive are held to what either uses.
out=$(bash "$check" "$nm" "$table" "$x_libraries" "low=$archive" "high=$archive") ||
  fail "low and high together: refused"
out=$(bash "$check" "$nm" "$table" "$x_libraries" "high=$archive") || fail "high: refused"
echo ok
