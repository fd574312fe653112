#!/usr/bin/env bash
# Runs CMD with a throwaway PostgreSQL: a fresh cluster in a temporary folder,
# listening on 127.0.0.1 only, on a free port, owned by an unprivileged user
# (PostgreSQL refuses to run as root). It is stopped and removed when CMD ends,
# also when CMD fails or the script is interrupted; CMD's exit code is kept.
# CMD sees KR_TEST_POSTGRES_URL, a superuser's URL of the database "postgres";
# the tests make databases of their own from it. KR_TEST_POSTGRES_DATA names
# the cluster's folder (its postmaster.pid), for a siege that freezes it.
# Usage: scripts/with-postgres.sh CMD [ARG...]
set -euo pipefail
[ $# -ge 1 ] || { echo "Usage: $0 CMD [ARG...]" >&2; exit 2; }

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "PostgreSQL fehlt (scripts/install-deps.sh installiert es)" >&2; exit 1; }

folder=$(mktemp -d /tmp/kr-postgres-XXXXXX)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$folder"
  as_owner=(runuser -u nobody --)
fi

stop() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop EXIT
trap 'exit 130' INT TERM

"${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U kr -A trust -E UTF8 --no-locale --no-sync >"$folder/initdb.log" 2>&1 ||
  { cat "$folder/initdb.log" >&2; exit 1; }

# A port nobody listens on: try a few at random above the usual ones.
port=""
for _ in $(seq 1 20); do
  candidate=$((20000 + RANDOM % 20000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "Kein freier Port für PostgreSQL" >&2; exit 1; }

"${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -w -t 30 -l "$folder/server.log" \
  -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$folder -c fsync=on -c max_connections=200" \
  start >/dev/null || { cat "$folder/server.log" >&2; exit 1; }

export KR_TEST_POSTGRES_URL="postgresql://kr@127.0.0.1:$port/postgres"
export KR_TEST_POSTGRES_DATA="$folder/data"
set +e
"$@"
status=$?
set -e
exit $status
