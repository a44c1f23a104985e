#!/usr/bin/env bash
# The group load test, three runs one after the other, each on a group of its own
# (scripts/group): 2,000 phones against 3 instances over PostgreSQL; the same while one instance
# is killed with SIGKILL at 20 s and started again (a console session made at it before must
# still work after); the same phones against one instance over SQLite. Prints each run's
# figures with the load average.
#
#     bash bench/service/group_load.sh [--phones N] [--seconds S]
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${CAMILLERO_BUILD:-$ROOT/build}"
BENCH="$BUILD/bench/service/service_group_bench"
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 1; }
# 2,000 phones hold two connections each, and their threads.
ulimit -n 20000 2>/dev/null || true

status=0
run() { # run LABEL GROUP-OPTIONS -- BENCH-OPTIONS
  local label="$1"; shift
  local group_args=()
  while [ "$1" != "--" ]; do group_args+=("$1"); shift; done
  shift
  local dir
  dir="$(mktemp -d "${TMPDIR:-/tmp}/camillero-load.XXXXXX")"
  bash "$ROOT/scripts/group" --dir "$dir" "${group_args[@]}" >"$dir/group.out" 2>&1 &
  local group=$!
  local waited
  for waited in $(seq 1 600); do
    [ -f "$dir/ready" ] && break
    kill -0 "$group" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -f "$dir/ready" ]; then
    echo "$label: the group did not start" >&2
    cat "$dir/group.out" >&2
    status=1
  else
    local args=()
    for a in "$@"; do args+=("${a//@DIR@/$dir}"); done
    "$BENCH" --url "$(cat "$dir/front")" --admin-token-file "$dir/admin-token" --label "$label" "${args[@]}" || status=1
    # What the front saw of each instance: requests, retries, requests sent on to another
    # instance, and how often and how long an instance was out.
    curl -s "$(cat "$dir/stats");csv" | awk -F, '$1 == "instances" && $2 != "BACKEND" {
      printf "  front: %-10s %7s requests, %4s retried, %4s sent on to another, %s down %s time(s), %s s in all\n",
             $2, $8, $16, $17, $18 == "UP" ? "now up," : "now " $18 ",", $23, $25 }' 
  fi
  kill -TERM "$group" 2>/dev/null
  wait "$group" 2>/dev/null
  rm -rf "$dir"
}

run "3 instances over PostgreSQL" --instances 3 -- "$@"
run "3 instances over PostgreSQL, one killed" --instances 3 -- --kill-pid-file @DIR@/instance-2.pid --kill-at 20 \
  --console-port-file @DIR@/instance-2.port "$@"
run "1 instance over SQLite" --sqlite -- "$@"
exit "$status"
