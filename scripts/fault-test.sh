#!/usr/bin/env bash
# Fault injection: kills the database server in the middle of a payroll generation, again and
# again, and checks what each kill left behind. Not part of ./test.sh (it takes a few minutes).
#
#   scripts/fault-test.sh [--kills N] [--employees N]
#
# On a throwaway server of its own (like ./test.sh) it makes a company with 3,000 employees,
# generates one payroll completely as the reference, then N times (default 5): creates a
# payroll, starts "pagora-cli planilla generar" on it, kills the server with SIGKILL at a
# random moment of the generation, restarts it and checks that
#   - every stored line is whole: equal, column by column, to the reference line of its
#     employee;
#   - no line is duplicated (one per employee) and none is orphaned (its payroll exists);
#   - none is lost: at least as many lines are stored as the program reported kept.
# Then it closes a payroll while it is being generated (the close must wait for the generation:
# a closed payroll with part of its lines counts as half-written), and saves one line from two
# commands that both read it before either writes, twice (two receipt edits; an overtime edit
# during the quota correction): a change missing, or totals that "actualizar" would still
# change, count as lost.
# The last line it prints is "faults: N injected, lost L, half-written H, duplicated D";
# the exit status is 0 only when L, H and D are 0.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$HERE"

KILLS=5
EMPLOYEES=3000
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) KILLS="$2"; shift 2 ;;
    --employees) EMPLOYEES="$2"; shift 2 ;;
    *) echo "Opción desconocida: $1" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh >/dev/null
BUILD_DIR="${PAGORA_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${PAGORA_BUILD_TYPE:-Debug}" -DCMAKE_CXX_FLAGS_DEBUG="-g1" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target pagora-cli >/dev/null
CLI="$HERE/$BUILD_DIR/bin/pagora-cli"

TMPBASE=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPBASE=/dev/shm; fi
WORK="$(mktemp -d -p "$TMPBASE" pagora-fault.XXXXXX)"
DBDIR="$WORK/db"
PORT=""
for _ in $(seq 1 50); do
  candidate=$(( 20000 + RANDOM % 20000 ))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then PORT=$candidate; break; fi
done
[ -n "$PORT" ] || { echo "No hay un puerto libre para el servidor de prueba." >&2; exit 1; }

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  "$HERE/scripts/localdb.sh" stop --dir "$DBDIR" --port "$PORT" >/dev/null 2>&1 || true
  rm -rf "$WORK"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_server() { "$HERE/scripts/localdb.sh" start --dir "$DBDIR" --port "$PORT" >/dev/null; }
server_pid() { cat "$DBDIR/mariadb.pid" 2>/dev/null || true; }
CLIENT="$(command -v mariadb || command -v mysql)"
DB=fault_test
# The server's administrator is the system user who started it, through its socket.
sql() { "$CLIENT" --no-defaults --socket="$DBDIR/mariadb.sock" -u"$(id -un)" -N -B "$DB" -e "$1"; }

start_server
echo "Servidor de prueba en el puerto $PORT ($DBDIR)."

# The company, its clerk and its staff.
printf 'clave-fallas\n' > "$WORK/clave"
chmod 600 "$WORK/clave"
"$CLI" crear-empresa --servidor 127.0.0.1 --puerto "$PORT" --socket-admin "$DBDIR/mariadb.sock" --base "$DB" \
  --usuario FALLAS --nombre "Prueba de fallas" --clave-archivo "$WORK/clave" >/dev/null
sql "INSERT INTO deptos (Departamento, orden) VALUES ('PRODUCCION', 1), ('VENTAS', 2), ('BODEGA', 3);
     INSERT INTO pts (Puesto, Orden) VALUES ('OPERARIO', 1);
     SET SESSION max_recursive_iterations = 1000000;
     INSERT INTO pers (apellido, nombre, nombres, Sueldos, Bonificacion, PerTrab, PerBase, Laborando, ESTADO, Genero,
                       fechaNacimiento, FechaIngreso, codmarcaje, DEPTO, PUESTO, PUESTOJEFE, DescLey, otBonificacion)
     WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $EMPLOYEES)
     SELECT CONCAT('Apellido', LPAD(i, 5, '0')), CONCAT('Nombre', i), CONCAT('Apellido', LPAD(i, 5, '0'), ', Nombre', i),
            3200 + (i * 37.13) MOD 9000, 250, 30 - i MOD 4, 30, 1, 0, IF(i MOD 2, 'F', 'M'),
            '1990-01-01', '2020-01-01', 0, (SELECT MIN(DEPTOID) FROM deptos) + i MOD 3,
            (SELECT MIN(PTOID) FROM pts), (SELECT MIN(PTOID) FROM pts), (i MOD 7) * 11.11, (i MOD 5) * 20
     FROM n;"
[ "$(sql "SELECT COUNT(*) FROM pers")" = "$EMPLOYEES" ] || { echo "No se pudieron crear los $EMPLOYEES empleados." >&2; exit 1; }

export PAGORA_CLAVE=clave-fallas
payroll() { "$CLI" planilla "$@" --servidor 127.0.0.1 --puerto "$PORT" --base "$DB" --usuario FALLAS; }
new_payroll() { payroll crear --fecha 2026-01-31 --titulo "$1"; }

# The reference: one whole generation, and how long it took.
REF="$(new_payroll Referencia)"
started=$(date +%s%N)
payroll generar --planilla "$REF" --mensual >/dev/null
took_ms=$(( ( $(date +%s%N) - started ) / 1000000 ))
[ "$(sql "SELECT COUNT(*) FROM detpla WHERE PLAID = $REF")" = "$EMPLOYEES" ] || { echo "La generación de referencia no está completa." >&2; exit 1; }
echo "Referencia: planilla $REF, $EMPLOYEES recibos en $took_ms ms."

# Every stored column of a line but its own number and its payroll's.
COLUMNS="$(sql "SELECT GROUP_CONCAT(CONCAT('a.', COLUMN_NAME, ' <=> r.', COLUMN_NAME) SEPARATOR ' AND ')
               FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'detpla'
               AND COLUMN_NAME NOT IN ('DETPLAID', 'PLAID')")"

injected=0; lost=0; half=0; duplicated=0; orphans=0
for k in $(seq 1 "$KILLS"); do
  id="$(new_payroll "Falla $k")"
  # Somewhere from the first tenth to the end of a normal generation's time.
  delay_ms=$(( took_ms / 10 + RANDOM % (took_ms * 9 / 10 + 1) ))
  payroll generar --planilla "$id" --mensual >"$WORK/out" 2>"$WORK/err" &
  cli=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  pid="$(server_pid)"
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  status=0; wait "$cli" || status=$?
  injected=$((injected + 1))
  start_server

  stored="$(sql "SELECT COUNT(*) FROM detpla WHERE PLAID = $id")"
  # What the program said it kept: "Se guardaron N recibos antes del error", or a whole run.
  kept=0
  if [ "$status" -eq 0 ]; then
    kept="$(sed -n 's/^Recibos generados: \([0-9]*\).*/\1/p' "$WORK/out")"
  else
    kept="$(sed -n 's/^Se guardaron \([0-9]*\) recibos antes del error.*/\1/p' "$WORK/err")"
    if [ -z "$kept" ]; then
      echo "  Falla $k: el programa no dijo cuántos recibos guardó: $(cat "$WORK/err")" >&2
      kept=0
    fi
  fi
  kept="${kept:-0}"
  k_lost=$(( kept > stored ? kept - stored : 0 ))
  k_half="$(sql "SELECT COUNT(*) FROM detpla a LEFT JOIN detpla r ON r.PLAID = $REF AND r.PERSONAL = a.PERSONAL
                 WHERE a.PLAID = $id AND (r.DETPLAID IS NULL OR NOT ($COLUMNS))")"
  k_dup="$(sql "SELECT COUNT(*) - COUNT(DISTINCT PERSONAL) FROM detpla WHERE PLAID = $id")"
  k_orphans="$(sql "SELECT COUNT(*) FROM detpla d LEFT JOIN pla p ON p.IDPLA = d.PLAID WHERE p.IDPLA IS NULL")"
  echo "Falla $k: servidor detenido a los $delay_ms ms; el programa terminó con $status y dijo $kept; guardados $stored; incompletos $k_half; duplicados $k_dup; huérfanos $k_orphans."
  lost=$((lost + k_lost)); half=$((half + k_half)); duplicated=$((duplicated + k_dup)); orphans=$((orphans + k_orphans))
done

# Closing a payroll while another workstation generates it: refused until the generation ends, so a
# closed payroll never holds part of its lines.
id="$(new_payroll "Cierre durante la generación")"
payroll generar --planilla "$id" --mensual >/dev/null 2>"$WORK/err" &
cli=$!
sleep "$(printf '%d.%03d' $((took_ms * 3 / 10 / 1000)) $((took_ms * 3 / 10 % 1000)))"
closed=0; payroll historica --planilla "$id" >/dev/null 2>"$WORK/close-err" && closed=1
wait "$cli" || true
injected=$((injected + 1))
stored="$(sql "SELECT COUNT(*) FROM detpla WHERE PLAID = $id")"
operado="$(sql "SELECT Operado FROM pla WHERE IDPLA = $id")"
k_half=0
[ "$operado" = "1" ] && [ "$stored" != "$EMPLOYEES" ] && k_half=1
echo "Cierre durante la generación: cerrada $closed ($(cat "$WORK/close-err")); recibos $stored de $EMPLOYEES; incompleta $k_half."
half=$((half + k_half))

# Two saves of one line, both read before either writes (a third session holds the line for three
# seconds): both changes stay, and the stored totals count both, so "actualizar" changes nothing.
TOTALS="CONCAT_WS('|', iOtrosIng, eAnticipos, HorasExtras, oExtra, oLab, aLab, Devengado, Deducido, onet)"
race() {
  local name="$1" first="$2" second="$3" line id="$4"
  line="$(sql "SELECT MIN(DETPLAID) FROM detpla WHERE PLAID = $id")"
  "$CLIENT" --no-defaults --socket="$DBDIR/mariadb.sock" -u"$(id -un)" -N -B "$DB" \
    -e "BEGIN; SELECT DETPLAID FROM detpla WHERE PLAID = $id FOR UPDATE; DO SLEEP(3); COMMIT;" >/dev/null &
  local holder=$!
  sleep 0.5
  # shellcheck disable=SC2086
  payroll $first --planilla "$id" --recibo "$line" >/dev/null 2>"$WORK/race1" &
  local a=$!
  # shellcheck disable=SC2086
  payroll $second --planilla "$id" $( [ "${second%% *}" = editar-recibo ] && echo "--recibo $line" ) >/dev/null 2>"$WORK/race2" &
  local b=$!
  wait "$holder" || true; wait "$a" || true; wait "$b" || true
  injected=$((injected + 1))
  local after recomputed
  after="$(sql "SELECT $TOTALS FROM detpla WHERE DETPLAID = $line")"
  payroll actualizar --planilla "$id" >/dev/null
  recomputed="$(sql "SELECT $TOTALS FROM detpla WHERE DETPLAID = $line")"
  local k_lost=0
  [ "$after" = "$recomputed" ] || k_lost=1
  case "$first $second" in *iOtrosIng=100*) [ "$(echo "$after" | cut -d'|' -f1)" = "100" ] || k_lost=1 ;; esac
  case "$first $second" in *eAnticipos=50*) [ "$(echo "$after" | cut -d'|' -f2)" = "50" ] || k_lost=1 ;; esac
  case "$first $second" in *HorasExtras=5*) [ "$(echo "$after" | cut -d'|' -f3)" = "5" ] || k_lost=1 ;; esac
  echo "$name: guardado $after; recalculado $recomputed; perdido $k_lost."
  lost=$((lost + k_lost))
}
id="$(new_payroll "Dos ediciones")"
payroll generar --planilla "$id" --mensual >/dev/null
race "Dos ediciones de un recibo" "editar-recibo iOtrosIng=100" "editar-recibo eAnticipos=50" "$id"
race "Horas extra durante el ajuste" "editar-recibo HorasExtras=5" "ajustar --cuota lab" "$id"

half=$((half + orphans))
echo "faults: $injected injected, lost $lost, half-written $half, duplicated $duplicated"
[ "$lost" -eq 0 ] && [ "$half" -eq 0 ] && [ "$duplicated" -eq 0 ]
