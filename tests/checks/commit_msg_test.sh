#!/usr/bin/env bash
# The commit-msg hook on a table of messages: a subject of 72 characters
# passes and one of 73 is refused, counted in characters, not bytes;
# comment lines and blank lines before the subject are not the subject;
# fixup and merge subjects pass whatever their length. Then the hook in a
# scratch repository, as the set-up script installs it.
#
#   commit_msg_test.sh HOOK
set -uo pipefail
hook=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

chars() {  # n [char]: the character repeated n times
  local s=""
  for ((i = 0; i < $1; i++)); do s+=${2:-a}; done
  printf '%s' "$s"
}

# expected-status | name | message (printf format)
cases=(
  "0|72 characters|$(chars 72)\n"
  "1|73 characters|$(chars 73)\n"
  "0|72 characters, no newline|$(chars 72)"
  "0|72 two-byte characters|$(chars 72 é)\n"
  "1|73 two-byte characters|$(chars 73 é)\n"
  "0|long body under a short subject|Short subject\n\n$(chars 200)\n"
  "0|long comment before the subject|# $(chars 100)\nShort subject\n"
  "1|comment then long subject|# Please enter the commit message\n$(chars 73)\n"
  "0|blank lines before the subject|\n  \n$(chars 72)\n"
  "0|long comment after the subject|Short subject\n# $(chars 100)\n"
  "0|fixup of a long subject|fixup! $(chars 72)\n"
  "0|merge|Merge branch '$(chars 80)' into main\n"
  "1|fixup without its space is a subject|fixup!$(chars 73)\n"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want name message <<<"$c"
  printf "$message" >"$dir/msg"
  bash "$hook" "$dir/msg" 2>/dev/null
  got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $name: exit status $got, expected $want"
    failed=1
  fi
done

# A commit in a repository that uses the hook: the long subject is refused
# and nothing is committed; a short one is committed.
repo=$dir/repo
git init -q "$repo"
mkdir "$repo/hooks"
cp "$hook" "$repo/hooks/commit-msg"
git -C "$repo" config core.hooksPath hooks
git -C "$repo" config user.name test
git -C "$repo" config user.email test@example.invalid
if git -C "$repo" commit -q --allow-empty -m "$(chars 73)" 2>/dev/null; then
  echo "FAIL: git committed a subject of 73 characters"
  failed=1
fi
if ! git -C "$repo" commit -q --allow-empty -m "$(chars 72)"; then
  echo "FAIL: git refused a subject of 72 characters"
  failed=1
fi
[ "$(git -C "$repo" rev-list --count HEAD 2>/dev/null)" = 1 ] || { echo "FAIL: one commit expected"; failed=1; }
[ $failed -eq 0 ] && echo ok
exit $failed
