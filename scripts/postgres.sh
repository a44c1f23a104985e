# A throwaway PostgreSQL cluster of our own, for the service's test run and the group script:
# Debian's server binaries, initdb in a temporary folder, loopback only, on a free port, with a
# password of its own. postgres refuses to run as root: root runs it as an unprivileged user
# made for it. Sourced; postgres_start sets PG_DIR, PG_PORT and PG_URL (its "postgres"
# database) and removes the cluster when the calling shell exits, however it exits.

PG_BIN="${CAMILLERO_PG_BIN:-/usr/lib/postgresql/15/bin}"
PG_SYSTEM_USER=camillero-pg

as_pg_user() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$PG_SYSTEM_USER" -- "$@"; else "$@"; fi
}

postgres_stop() {
  [ -n "${PG_DIR:-}" ] && [ -d "$PG_DIR" ] || return 0
  if [ -f "$PG_DIR/data/postmaster.pid" ]; then
    as_pg_user "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PG_DIR"
}

# postgres_start [SETTING=VALUE...]: server settings beside the defaults below.
postgres_start() {
  [ -x "$PG_BIN/initdb" ] || { echo "no PostgreSQL server in $PG_BIN (package postgresql)" >&2; return 1; }
  if [ "$(id -u)" -eq 0 ] && ! id -u "$PG_SYSTEM_USER" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$PG_SYSTEM_USER"
  fi
  PG_DIR="$(mktemp -d "${TMPDIR:-/tmp}/camillero-pg.XXXXXX")"
  trap postgres_stop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  # Should this shell be killed outright, a watcher of its own session still removes the cluster.
  setsid bash -c 'tail --pid='"$$"' -f /dev/null 2>/dev/null; dir='"$PG_DIR"'
    [ -f "$dir/data/postmaster.pid" ] && kill -KILL "$(head -1 "$dir/data/postmaster.pid")" 2>/dev/null; rm -rf "$dir"' \
    </dev/null >/dev/null 2>&1 &
  [ "$(id -u)" -eq 0 ] && chown "$PG_SYSTEM_USER" "$PG_DIR"
  local password
  password="$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')"
  printf '%s\n' "$password" >"$PG_DIR/password"
  [ "$(id -u)" -eq 0 ] && chown "$PG_SYSTEM_USER" "$PG_DIR/password"
  as_pg_user "$PG_BIN/initdb" -D "$PG_DIR/data" -U camillero --pwfile="$PG_DIR/password" --auth=scram-sha-256 \
    --no-locale -E UTF8 --no-sync >"$PG_DIR/initdb.log" 2>&1 || { cat "$PG_DIR/initdb.log" >&2; return 1; }
  rm -f "$PG_DIR/password"
  local settings=(-c listen_addresses=127.0.0.1 -c "unix_socket_directories=$PG_DIR" -c max_connections=300 "$@")
  # Below the range the system hands out to outgoing connections, which bind() would refuse.
  local attempt low
  low="$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)"
  for attempt in 1 2 3 4 5 6 7 8; do
    PG_PORT=$(( 10000 + RANDOM % (low - 10000) ))
    if as_pg_user "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -t 60 -w \
         -o "-p $PG_PORT $(printf '%q ' "${settings[@]}")" start >/dev/null 2>&1; then
      PG_URL="postgresql://camillero:$password@127.0.0.1:$PG_PORT/postgres"
      return 0
    fi
    grep -q "could not bind\|already in use" "$PG_DIR/server.log" 2>/dev/null || break
  done
  cat "$PG_DIR/server.log" >&2 2>/dev/null
  return 1
}
