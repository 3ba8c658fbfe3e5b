#!/bin/sh
# `user add --password-stdin`: the password comes from the first line of standard
# input (not the process list), and the account signs in with exactly that line.
set -eu
service="$1"
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
pid=

fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'stdin password\r\n' | "$service" user add stdin@example.org --password-stdin --data "$dir/data" >"$dir/id" ||
  fail "user add --password-stdin"
grep -qE '^[0-9]+$' "$dir/id" || fail "no user id printed"

if "$service" user add empty@example.org --password-stdin --data "$dir/data" </dev/null 2>"$dir/err"; then
  fail "empty standard input accepted"
fi
grep -q "no password on standard input" "$dir/err" || fail "no message for empty input"
if echo x | "$service" user add both@example.org --password pw12345678 --password-stdin --data "$dir/data" 2>/dev/null; then
  fail "both password options accepted"
fi
if "$service" user add none@example.org --data "$dir/data" </dev/null 2>/dev/null; then
  fail "no password option accepted"
fi

"$service" serve --data "$dir/data" --listen 127.0.0.1:0 >"$dir/address" 2>/dev/null &
pid=$!
for _ in $(seq 50); do [ -s "$dir/address" ] && break; sleep 0.1; done
address=$(head -n1 "$dir/address")
[ -n "$address" ] || fail "the service did not start"
digest=$(printf 'stdin password' | md5sum | cut -d' ' -f1)
curl -s -d "userName=stdin@example.org&password=$digest" "$address/c/api/v2/login" | grep -q '"code":200' ||
  fail "cannot sign in with the password read from standard input"
