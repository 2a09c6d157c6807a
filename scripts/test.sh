#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test in three groups side by side, each
# under a Firebird server of its own, on 127.0.0.1:
#  - the stations' tests, many at once, on the server of this machine's own loopback;
#  - the tests that take the server away (tests/serial: killed, frozen, at its open-file
#    limit, the link to it cut), one at a time;
#  - the explorer of faults, alone.
# The last two each run where the test server is their own: a namespace with a loopback,
# /tmp and /dev/shm of its own and a copy of Firebird's security folder. Where none can be
# made (not root, or no namespaces here), the groups run one after the other on one server,
# in that order. Each server is stopped again once its group ends.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

# The group of tests a server runs: ctest's choice of them, and the longest each may take
# (the explorer, which runs several schedules of faults in one test, 900 s).
# (SABREL22_TESTES: only the tests whose names it matches, as ctest -R reads it)
explorer=RestoreExplorer.NothingLostToldAsItIsNeverStuck
choice() {
  local only=(); [ -z "${SABREL22_TESTES:-}" ] || only=(-R "$SABREL22_TESTES")
  case "$1" in
    estacoes) echo "-j$(nproc) -LE own-server -E '^MakeTestTemplate\$' ${only[*]@Q}" ;;
    servidor) echo "-L own-server -E RestoreExplorer ${only[*]@Q}" ;;
    explorador) echo "-R RestoreExplorer" ;;
  esac
}
chosen() {   # whether the group has a test to run
  [ "$1" != explorador ] || [ -z "${SABREL22_TESTES:-}" ] || grep -qE "$SABREL22_TESTES" <<<"$explorer"
}

# One group under its server, watched: its ctest lines as they come, and what fails the
# run besides its tests on standard error. Its exit status is 0 only where both are clean.
group() {
  local name=$1 limit=300
  [ "$name" != explorador ] || limit=900
  local run; run=$(mktemp -d)
  touch "$run/ctest" "$run/reinicios" "$run/falhas"
  local server="O servidor Firebird dos testes ($name)"
  running() {
    awk '$1 == "Start" && $2 ~ /^[0-9]+:$/ { r[$3] = 1 }
         $2 == "Test" && $3 ~ /^#[0-9]+:$/ { delete r[$4] }
         END { for (t in r) printf "%s%s", (n++ ? ", " : ""), t }' "$run/ctest"
  }
  # The tests that bring the server's open-file limit about on purpose (a server that meets
  # it may answer nothing more, or abort): a restart while one runs is theirs. Any other
  # restart fails the run, naming the tests that were running.
  local limit_tests='Limites/ServerAtItsFileLimit\.|RestoreExplorer\.'
  # The tests that make the server deaf on purpose and have a person of their own at it, who
  # starts it again as they need: the person below stands back while one runs (its restart
  # would lift the condition the test holds, and the test would judge what it did not make).
  local own_person_tests='Limites/ServerAtItsFileLimit\.|RestoreExplorer\.|ServerRestart\.'
  restarted() {
    local at tests; at=$(date +%T); tests=$(running)
    echo "$1 às $at; testes rodando: ${tests:-nenhum}." >&2
    echo "$at $1" >> "$run/reinicios"
    grep -qE "$limit_tests" <<<"$tests" ||
      echo "$server foi iniciado de novo às $at sem um teste que o leve ao limite de arquivos abertos; testes rodando: ${tests:-nenhum}." >> "$run/falhas"
  }
  # The databases the server holds open (its own security database aside): one the explorer
  # left open is a database it still holds after the explorer's attachments went. (The
  # server's other files, its lock and trace files among them, differ from one start of the
  # server to the next, and the explorer starts it again.)
  server_files() {
    readlink "/proc/$(cat /tmp/sabrel22-firebird-server.pid 2>/dev/null)/fd/"* 2>/dev/null |
      grep -iE '\.(fdb|fbk)$' | grep -v '/security3\.fdb$' | sort -u || true
  }
  local person= watcher= dir
  if dir=$(bash scripts/firebird-test-server.sh start); then
    export SABREL22_TEST_SERVER=127.0.0.1 SABREL22_TEST_SERVER_DIR="$dir"
    export SABREL22_TEST_SERVER_SCRIPT="$top/scripts/firebird-test-server.sh"
    # A person at the server while the tests run: one that answers no station for over a
    # minute (a Firebird 3 server that met its open-file limit can stay so for good) is
    # started again, and said so here; the tests that were waiting on it fail as they would.
    # (what it runs writes nowhere: nothing of it holds this script's output once it ends)
    # Told to end (TERM), it ends once what it does is done, never between the kill and the
    # start; a pause ends at once.
    (
      trap 'exit 0' TERM
      unanswered=0
      while :; do
        sleep 15 </dev/null >/dev/null 2>&1 & wait $!
        if grep -qE "$own_person_tests" <<<"$(running)"; then
          unanswered=0; : > "$run/sem-resposta"; continue
        fi
        if bash "$top/scripts/firebird-test-server.sh" answers </dev/null >/dev/null 2>"$run/resposta"; then
          unanswered=0; : > "$run/sem-resposta"
        else
          echo "  $(date +%T): $(paste -sd' ' "$run/resposta")" >> "$run/sem-resposta"
          if [ $((unanswered += 1)) -ge 4 ]; then
            restarted "$server não respondeu a nenhuma estação por mais de um minuto: iniciado de novo"
            cat "$run/sem-resposta" >&2; : > "$run/sem-resposta"
            tail -n 8 /var/log/firebird/firebird3.0.log 2>/dev/null | sed 's/^/  log: /' >&2
            ( bash "$top/scripts/firebird-test-server.sh" kill
              bash "$top/scripts/firebird-test-server.sh" start ) </dev/null >/dev/null 2>&1 || true
            unanswered=0
          fi
        fi
      done
    ) &
    person=$!
    # The server's guard starts it again at once when it ends (fbguard -forever) and writes
    # its new pid: the same guard with another server is a restart. A new guard is the
    # server started again by its script (by a test, or by the person above).
    (
      guard=; pid=
      while :; do
        g=$(cat /tmp/sabrel22-firebird.pid 2>/dev/null || true)
        s=$(cat /tmp/sabrel22-firebird-server.pid 2>/dev/null || true)
        if [ -n "$g" ] && [ -n "$s" ]; then
          if [ "$g" = "$guard" ] && [ "$s" != "$pid" ]; then
            restarted "$server terminou e seu guarda o iniciou de novo"
          fi
          guard=$g; pid=$s
        fi
        sleep 1 </dev/null >/dev/null 2>&1
      done
    ) &
    watcher=$!
  else
    echo "Sem servidor Firebird: os testes de servidor serão pulados, com o motivo." >&2
  fi

  # ctest, its lines kept as they come; the databases the server holds open read before
  # and after (once the explorer's attachments had time to go, one more after is one it
  # left open)
  local ran=0 before
  before=$(server_files)
  # shellcheck disable=SC2046
  (cd build && eval ctest --output-on-failure --timeout "$limit" -FS TestTemplate $(choice "$name")) |
    tee -a "$run/ctest" || ran=$?
  if [ -n "$person" ]; then
    kill "$person" "$watcher" 2>/dev/null || true
    if ! bash scripts/firebird-test-server.sh answers </dev/null >/dev/null 2>&1; then
      echo "$server não respondia ao fim dos testes." >> "$run/falhas"
    elif [ "$name" = explorador ]; then
      local left=
      for _ in $(seq 30); do
        left=$(comm -13 <(echo "$before") <(server_files) | paste -sd' ' -)
        [ -z "$left" ] && break
        sleep 1
      done
      [ -z "$left" ] ||
        echo "$server continuava com bancos abertos depois do explorador de falhas: $left." >> "$run/falhas"
    fi
    local n; n=$(wc -l < "$run/reinicios")
    [ "$n" -eq 0 ] || echo "$server foi iniciado de novo $n vez(es) durante os testes." >&2
    bash scripts/firebird-test-server.sh stop
  fi
  if [ -s "$run/falhas" ]; then
    echo "Os testes falham:" >&2
    cat "$run/falhas" >&2
    [ "$ran" -ne 0 ] || ran=1
  fi
  rm -rf "$run"
  return "$ran"
}

# A group run inside a namespace of its own (this script calls itself so): its loopback,
# /tmp and /dev/shm, and the copy of Firebird's security folder it was handed.
if [ "${1:-}" = --grupo ]; then
  ip link set lo up
  mount -t tmpfs -o size=4g tmpfs /tmp
  mount -t tmpfs -o size=8g tmpfs /dev/shm
  mount --bind "$SABREL22_SISTEMA_FIREBIRD" /var/lib/firebird/3.0/system
  rc=0; group "$2" || rc=$?
  exit "$rc"
fi

bash scripts/deps.sh
bash scripts/build.sh

# A new installation's database, which every test copies, made once before the groups.
(cd build && ctest -R '^MakeTestTemplate$' >/dev/null) ||
  { echo "O banco de dados modelo dos testes não pôde ser feito (ctest -R MakeTestTemplate diz por quê)." >&2; exit 1; }

out=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$out"' EXIT
# A group in a namespace of its own, in the background, its lines to $out/<group>.
apart() {
  local sys; sys=$(mktemp -d /var/tmp/sabrel22-firebird-sistema.XXXXXX)
  cp -a /var/lib/firebird/3.0/system/. "$sys/"
  ( SABREL22_SISTEMA_FIREBIRD=$sys unshare -m -n --propagation private bash "$top/scripts/test.sh" --grupo "$1"
    rc=$?; rm -rf "$sys"; exit $rc ) > "$out/$1" 2>&1 &
  pids+=($!)
}
failed=()
if [ "$(id -u)" -eq 0 ] && unshare -m -n --propagation private true 2>/dev/null; then
  for g in servidor explorador; do chosen $g && apart $g; done
  echo "Os testes que tiram o servidor do ar e o explorador de falhas rodam ao lado, cada um com um servidor Firebird seu; o que disserem vem ao fim."
  group estacoes || failed+=(estacoes)
  i=0
  for g in servidor explorador; do
    chosen $g || continue
    rc=0; wait "${pids[$i]}" || rc=$?
    echo; echo "=== Os testes do grupo $g:"; cat "$out/$g"
    [ "$rc" -eq 0 ] || failed+=("$g")
    i=$((i + 1))
  done
else
  echo "Sem um espaço de nomes próprio para cada servidor: os grupos de testes rodam um depois do outro." >&2
  for g in estacoes servidor explorador; do
    chosen $g || continue
    group $g || failed+=("$g")
  done
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "Os testes falham nos grupos: ${failed[*]}." >&2
  exit 1
fi
