#!/usr/bin/env bash
# Runs a private MariaDB server for Pagora: its own data folder, loopback only, its own
# port and socket. Never touches a system MariaDB service.
#
#   scripts/localdb.sh start|stop|status [--dir FOLDER] [--port N]
#
# Defaults: folder ${XDG_DATA_HOME:-~/.local/share}/pagora/mariadb, port 3399
# (or PAGORA_DB_DIR / PAGORA_DB_PORT). On first start the data folder is initialised with
# lower_case_table_names=1 and the first server account of the accounts setting.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cmd="${1:-}"; shift || true
BASE="${PAGORA_DB_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/pagora/mariadb}"
PORT="${PAGORA_DB_PORT:-3399}"
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) BASE="$2"; shift 2 ;;
    --port) PORT="$2"; shift 2 ;;
    *) echo "Opción desconocida: $1" >&2; exit 2 ;;
  esac
done

DATA="$BASE/data"
SOCK="$BASE/mariadb.sock"
PIDF="$BASE/mariadb.pid"
LOG="$BASE/mariadb.log"
CNF="$BASE/my.cnf"

find_bin() { for b in "$@"; do for d in /usr/sbin /usr/bin /usr/libexec; do [ -x "$d/$b" ] && { echo "$d/$b"; return; }; done; done; }
MARIADBD="$(find_bin mariadbd mysqld)"
INSTALLDB="$(find_bin mariadb-install-db mysql_install_db)"
CLIENT="$(find_bin mariadb mysql)"
ADMIN="$(find_bin mariadb-admin mysqladmin)"

die() { echo "$*" >&2; exit 1; }
[ -n "$MARIADBD" ] || die "No se encontró el servidor MariaDB. Ejecute scripts/install-deps.sh."

# The first server account of the accounts setting (same lookup as the program).
accounts_file() {
  if [ -n "${PAGORA_CUENTAS:-}" ] && [ -r "$PAGORA_CUENTAS" ]; then echo "$PAGORA_CUENTAS"; return; fi
  local user_cfg="${XDG_CONFIG_HOME:-$HOME/.config}/pagora/pagora-cuentas.ini"
  if [ -r "$user_cfg" ]; then echo "$user_cfg"; return; fi
  echo "$HERE/../config/pagora-cuentas.ini"
}
ACC="$(accounts_file)"
ACC_USER="$(sed -n 's/^1\\usuario=//p' "$ACC" | tr -d '\r')"
ACC_PASS="$(sed -n 's/^1\\clave=//p' "$ACC" | tr -d '\r')"

RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then RUN_AS=(--user=root); fi

# The server's process id is kept outside its data folder, so that a server whose folder was
# deleted under it can still be stopped; failing that, the server is found by its settings
# file on its command line.
STATE_DIR="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/pagora-localdb-$(id -u)"
RUNPID="$STATE_DIR/$(printf '%s' "$CNF" | md5sum | cut -c1-16).pid"

serves_this_folder() {
  tr '\0' ' ' < "/proc/$1/cmdline" 2>/dev/null | grep -qF -- "--defaults-file=$CNF "
}

server_pid() {
  if [ -f "$RUNPID" ]; then
    local pid; pid="$(cat "$RUNPID" 2>/dev/null || true)"
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && serves_this_folder "$pid"; then echo "$pid"; return 0; fi
  fi
  local pid
  for pid in $(pgrep -f -- "--defaults-file=$CNF" 2>/dev/null || true); do
    if serves_this_folder "$pid"; then echo "$pid"; return 0; fi
  done
  return 1
}

running() {
  server_pid >/dev/null
}

answers() {
  "$ADMIN" --no-defaults --socket="$SOCK" -uroot ping >/dev/null 2>&1
}

start() {
  if running; then echo "El servidor local ya está en marcha (puerto $PORT)."; return 0; fi
  mkdir -p "$BASE" 2>/dev/null || die "No se puede crear la carpeta de datos $BASE."
  [ -w "$BASE" ] || die "La carpeta de datos $BASE no tiene permiso de escritura."
  cat > "$CNF" <<CNFEOF
[mariadbd]
datadir=$DATA
socket=$SOCK
pid-file=$PIDF
log-error=$LOG
port=$PORT
bind-address=127.0.0.1
lower_case_table_names=1
character-set-server=utf8mb4
collation-server=utf8mb4_general_ci
skip-name-resolve
innodb_buffer_pool_size=128M
innodb_log_file_size=48M
innodb_flush_log_at_trx_commit=2
max_allowed_packet=64M
skip-log-bin
CNFEOF
  local fresh=0
  if [ ! -d "$DATA/mysql" ]; then
    fresh=1
    rm -rf "$DATA"
    "$INSTALLDB" --defaults-file="$CNF" "${RUN_AS[@]}" --auth-root-authentication-method=socket \
      --skip-test-db >"$BASE/install.log" 2>&1 || { rm -rf "$DATA"; die "No se pudo inicializar la carpeta de datos $DATA (vea $BASE/install.log)."; }
  fi
  "$MARIADBD" --defaults-file="$CNF" "${RUN_AS[@]}" >/dev/null 2>&1 &
  mkdir -p "$STATE_DIR" && echo $! > "$RUNPID"
  for _ in $(seq 1 300); do
    if answers; then break; fi
    if ! kill -0 $! 2>/dev/null; then
      if tail -n 5 "$LOG" 2>/dev/null | grep -q "Address already in use"; then
        die "El puerto $PORT ya lo usa otro programa. Deténgalo o elija otro puerto (--port N; con run.sh, PAGORA_DB_PORT=N)."
      fi
      die "El servidor local no arrancó (vea $LOG)."
    fi
    sleep 0.1
  done
  answers || die "El servidor local no responde (vea $LOG)."
  if [ $fresh -eq 1 ] || ! "$CLIENT" --no-defaults --socket="$SOCK" -uroot -N -e \
      "select 1 from mysql.global_priv where user='$ACC_USER' limit 1" 2>/dev/null | grep -q 1; then
    "$CLIENT" --no-defaults --socket="$SOCK" -uroot <<SQLEOF
CREATE USER IF NOT EXISTS '$ACC_USER'@'127.0.0.1' IDENTIFIED BY '$ACC_PASS';
CREATE USER IF NOT EXISTS '$ACC_USER'@'localhost' IDENTIFIED BY '$ACC_PASS';
GRANT ALL PRIVILEGES ON *.* TO '$ACC_USER'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO '$ACC_USER'@'localhost' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQLEOF
  fi
  echo "Servidor local en marcha: 127.0.0.1:$PORT (datos en $DATA)."
}

stop() {
  local pid
  if ! pid="$(server_pid)"; then rm -f "$RUNPID"; echo "El servidor local no está en marcha."; return 0; fi
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; sleep 0.2; fi
  if kill -0 "$pid" 2>/dev/null; then die "No se pudo detener el servidor local (proceso $pid)."; fi
  rm -f "$RUNPID"
  echo "Servidor local detenido."
}

status() {
  if running && answers; then echo "En marcha: 127.0.0.1:$PORT (datos en $DATA)."; return 0; fi
  echo "Detenido."; return 3
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  *) echo "Uso: $0 start|stop|status [--dir CARPETA] [--port N]" >&2; exit 2 ;;
esac
