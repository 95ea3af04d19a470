#!/usr/bin/env bash
# Runs a private MariaDB server for Pagora: its own data folder, loopback only, its own
# port and socket. Never touches a system MariaDB service.
#
#   scripts/localdb.sh start|stop|status [--dir FOLDER] [--port N] [--throwaway]
#
# Defaults: folder ${XDG_DATA_HOME:-~/.local/share}/pagora/mariadb, port 3399
# (or PAGORA_DB_DIR / PAGORA_DB_PORT). On first start the data folder is initialised with
# lower_case_table_names=1. Its administrator is the system user who runs this script (root
# for root), through the socket FOLDER/mariadb.sock, without a password. Each start makes sure
# the program's account, the first of the accounts setting, exists with no global privilege:
# it gets every privilege on each company database when the company is created
# (pagora-cli crear-empresa or demo). A folder made when that account held every privilege is
# brought down to that model: it keeps the databases it had, and loses the rest.
#
# The server keeps every commit on disk (innodb_flush_log_at_trx_commit=1): a power cut loses
# no payroll that was saved. Only a throwaway server, whose data nobody keeps (the tests'),
# may trade that for speed: --throwaway, or PAGORA_DB_THROWAWAY=1, writes the log to disk
# about once a second instead.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cmd="${1:-}"; shift || true
BASE="${PAGORA_DB_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/pagora/mariadb}"
PORT="${PAGORA_DB_PORT:-3399}"
THROWAWAY="${PAGORA_DB_THROWAWAY:-0}"
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) BASE="$2"; shift 2 ;;
    --port) PORT="$2"; shift 2 ;;
    --throwaway) THROWAWAY=1; shift ;;
    *) echo "Opción desconocida: $1" >&2; exit 2 ;;
  esac
done

case "$PORT" in
  ''|*[!0-9]*) echo "El puerto debe ser un número entre 1 y 65535 (se recibió «$PORT»)." >&2; exit 2 ;;
esac
if [ "$PORT" -lt 1 ] || [ "$PORT" -gt 65535 ]; then
  echo "El puerto debe ser un número entre 1 y 65535 (se recibió «$PORT»)." >&2; exit 2
fi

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

# The accounts setting, found as the program finds it. A file named by PAGORA_CUENTAS must be
# there: falling back to another would set up accounts the operator did not choose.
accounts_file() {
  if [ -n "${PAGORA_CUENTAS:-}" ]; then
    [ -e "$PAGORA_CUENTAS" ] || die "El archivo de cuentas $PAGORA_CUENTAS (variable PAGORA_CUENTAS) no existe."
    [ -f "$PAGORA_CUENTAS" ] || die "El archivo de cuentas $PAGORA_CUENTAS (variable PAGORA_CUENTAS) no es un archivo."
    [ -r "$PAGORA_CUENTAS" ] || die "El archivo de cuentas $PAGORA_CUENTAS (variable PAGORA_CUENTAS) no se puede leer: no se tiene permiso de lectura."
    echo "$PAGORA_CUENTAS"; return
  fi
  local user_cfg="${XDG_CONFIG_HOME:-$HOME/.config}/pagora/pagora-cuentas.ini"
  if [ -r "$user_cfg" ]; then echo "$user_cfg"; return; fi
  echo "$HERE/../config/pagora-cuentas.ini"
}

# A value as an SQL string literal: backslashes and quotes doubled up.
sql_string() {
  printf "'%s'" "$(printf '%s' "$1" | sed -e 's/\\/\\\\/g' -e "s/'/''/g")"
}
# A database name as an SQL identifier.
sql_name() {
  printf '`%s`' "$(printf '%s' "$1" | sed -e 's/`/``/g')"
}

# The server's administrator: the system user, known to the server by its socket.
ADMIN_USER="$(id -un)"
admin_sql() {
  "$CLIENT" --no-defaults --socket="$SOCK" -u"$ADMIN_USER" "$@"
}

RUN_AS=()
INSTALL_AS=()
if [ "$(id -u)" -eq 0 ]; then RUN_AS=(--user=root); else INSTALL_AS=(--auth-root-socket-user="$ADMIN_USER"); fi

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
  "$ADMIN" --no-defaults --socket="$SOCK" -u"$ADMIN_USER" ping >/dev/null 2>&1
}

# The program's account: created when missing, with no global privilege. An account that still
# holds the global privileges of earlier set-ups keeps every database it could reach, one by one,
# and loses the rest: no global privilege, no grant option, no reach into the server's own schema.
program_account() {
  local user="$1" pass="$2"
  local u p hosts
  u="$(sql_string "$user")"; p="$(sql_string "$pass")"
  hosts="$u@'127.0.0.1', $u@'localhost'"
  admin_sql <<SQLEOF
CREATE USER IF NOT EXISTS $u@'127.0.0.1' IDENTIFIED BY $p;
CREATE USER IF NOT EXISTS $u@'localhost' IDENTIFIED BY $p;
SQLEOF
  [ $? -eq 0 ] || return 1
  local global
  global="$(admin_sql -N -e "select count(*) from mysql.user where User = $u and (Select_priv = 'Y' or Insert_priv = 'Y' or Create_priv = 'Y' or Drop_priv = 'Y' or Grant_priv = 'Y' or Super_priv = 'Y' or File_priv = 'Y' or Create_user_priv = 'Y')")" || return 1
  [ "$global" = "0" ] && return 0
  local db
  admin_sql -N -e "select SCHEMA_NAME from information_schema.SCHEMATA where SCHEMA_NAME not in ('mysql', 'information_schema', 'performance_schema', 'sys')" |
    while IFS= read -r db; do
      [ -n "$db" ] && echo "GRANT ALL PRIVILEGES ON $(sql_name "$db").* TO $hosts;"
    done | admin_sql || return 1
  admin_sql <<SQLEOF
REVOKE ALL PRIVILEGES ON *.* FROM $hosts;
REVOKE GRANT OPTION ON *.* FROM $hosts;
SQLEOF
  [ $? -eq 0 ] || return 1
  echo "La cuenta del programa $user ya no tiene privilegios globales: conserva los de sus bases de datos."
}

start() {
  local acc acc_user acc_pass
  acc="$(accounts_file)" || exit 1
  [ -r "$acc" ] || die "No se encontró el archivo de cuentas $acc."
  acc_user="$(sed -n 's/^1\\usuario=//p' "$acc" | tr -d '\r')"
  acc_pass="$(sed -n 's/^1\\clave=//p' "$acc" | tr -d '\r')"
  [ -n "$acc_user" ] || die "El archivo de cuentas $acc no tiene una primera cuenta (1\\usuario=)."
  if [ "$acc_user" = root ] || [ "$acc_user" = "$ADMIN_USER" ]; then
    die "La primera cuenta de $acc es $acc_user, el administrador del servidor: el programa debe entrar con una cuenta propia."
  fi
  if running; then
    answers && program_account "$acc_user" "$acc_pass" >/dev/null 2>&1 || true
    echo "El servidor local ya está en marcha (puerto $PORT)."; return 0
  fi
  mkdir -p "$BASE" 2>/dev/null || die "No se puede crear la carpeta de datos $BASE."
  [ -w "$BASE" ] || die "La carpeta de datos $BASE no tiene permiso de escritura."
  local flush=1
  [ "$THROWAWAY" = 1 ] && flush=2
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
innodb_flush_log_at_trx_commit=$flush
max_allowed_packet=64M
skip-log-bin
CNFEOF
  if [ ! -d "$DATA/mysql" ]; then
    rm -rf "$DATA"
    "$INSTALLDB" --defaults-file="$CNF" "${RUN_AS[@]}" "${INSTALL_AS[@]}" --auth-root-authentication-method=socket \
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
  program_account "$acc_user" "$acc_pass" || die "No se pudo preparar la cuenta del programa $acc_user (vea $LOG)."
  echo "Servidor local en marcha: 127.0.0.1:$PORT (datos en $DATA; administrador $ADMIN_USER por el socket $SOCK)."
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
  *) echo "Uso: $0 start|stop|status [--dir CARPETA] [--port N] [--throwaway]" >&2; exit 2 ;;
esac
