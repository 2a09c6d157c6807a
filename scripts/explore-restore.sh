#!/usr/bin/env bash
# Runs the explorer of faults of the way back on many schedules, one after the other, on
# the test server (started here if none runs; it takes the server away and back), and
# prints each schedule, the faults that took effect in it, its violations, and how many
# ran and failed; then the faults that took effect, by kind and by the request they
# struck (a fault drawn may do nothing: a link cut armed on a connection already closed,
# a second limit of one kind, an instant the restore never reached).
#   bash scripts/explore-restore.sh [SCHEDULES] [FIRST_SEED]     (default: 300 from 1000)
# A schedule that failed replays with its seed:
#   SABREL22_EXPLORAR_SEMENTE=SEED build/tests/serial_tests --gtest_filter='RestoreExplorer.*'
# (with the test server's variables set, as this script sets them).
set -uo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
schedules=${1:-300}
first=${2:-1000}
bash scripts/deps.sh
bash scripts/build.sh
dir=$(bash scripts/firebird-test-server.sh start) || { echo "sem servidor Firebird: nada explorado" >&2; exit 1; }
export SABREL22_TEST_SERVER=127.0.0.1 SABREL22_TEST_SERVER_DIR="$dir"
export SABREL22_TEST_SERVER_SCRIPT="$top/scripts/firebird-test-server.sh"
export SABREL22_TEST_TEMPLATE="$top/build/tests/template/template.fdb"
[ -f "$SABREL22_TEST_TEMPLATE" ] || build/tests/make_test_template "$SABREL22_TEST_TEMPLATE"
log=${EXPLORE_LOG:-build/explore-restore.log}
SABREL22_EXPLORAR=$schedules SABREL22_EXPLORAR_DESDE=$first \
  build/tests/serial_tests --gtest_filter='RestoreExplorer.*' 2>&1 | tee "$log" \
  | grep -a -E '^pedidos|^roteiro|^  aplicadas|^  ok|^  VIOLA|^  violação|^roteiros|^semente|^---|Failure' || true
# each fault that took effect: kind[restore]@step/about#n, then what follows it (+delay, /lasts, (how));
# [1], [2]: a restore typed again under faults, [3]: the later one (none: the first)
applied() { grep -a '^  aplicadas:' "$log" | tr ' ' '\n' | grep -a '@' || true; }
echo "faltas aplicadas, por tipo:"
applied | sed 's/@.*//' | sort | uniq -c | sort -rn
echo "faltas aplicadas, por passo atingido:"
applied | sed -E 's/^[^@]*@([^#]*)#.*/\1/' | sort | uniq -c | sort -rn
grep -a -c 'registro danificado' "$log" | sed 's/^/  roteiros com registro danificado: /'
grep -a '^  aplicadas:' "$log" | grep -a -o 'restauracao-a-mao' | wc -l | sed 's/^/  restaurações à mão feitas: /'
grep -a '^  aplicadas:' "$log" | grep -a -o '\[[123]\]@' | sort | uniq -c | sed 's/^/  faltas em restaurações depois da primeira: /'
grep -a -q '^roteiros: .*com violações: 0,' "$log"
