#!/usr/bin/env bash
# Installs what is missing, builds, starts the servers the tests use and runs
# every test. The Firebird server is stopped again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
bash scripts/deps.sh
bash scripts/build.sh

if dir=$(bash scripts/firebird-test-server.sh start); then
  export SABREL22_TEST_SERVER=127.0.0.1 SABREL22_TEST_SERVER_DIR="$dir"
  export SABREL22_TEST_SERVER_SCRIPT="$top/scripts/firebird-test-server.sh"
  # A person at the server while the tests run: one that answers no station for over a
  # minute (a Firebird 3 server that met its open-file limit can stay so for good) is
  # started again, and said so here; the tests that were waiting on it fail as they would.
  # (what it runs writes nowhere: nothing of it holds this script's output once it ends)
  (
    unanswered=0
    while sleep 15 </dev/null >/dev/null 2>&1; do
      if bash "$top/scripts/firebird-test-server.sh" answers </dev/null >/dev/null 2>&1; then
        unanswered=0
      elif [ $((unanswered += 1)) -ge 4 ]; then
        echo "O servidor Firebird dos testes não respondeu a nenhuma estação por mais de um minuto: iniciado de novo às $(date +%T)." >&2
        bash "$top/scripts/firebird-test-server.sh" kill </dev/null >/dev/null 2>&1
        bash "$top/scripts/firebird-test-server.sh" start </dev/null >/dev/null 2>&1
        unanswered=0
      fi
    done
  ) &
  person=$!
  trap 'kill $person 2>/dev/null; bash "$top/scripts/firebird-test-server.sh" stop' EXIT
else
  echo "Sem servidor Firebird: os testes de servidor serão pulados, com o motivo." >&2
fi

cd build
ctest --output-on-failure -j"$(nproc)" --timeout 300
