#!/usr/bin/env bash
# One part of the test command (scripts/test.sh): a Firebird test server started for it,
# with a person and a watcher at it, and the tests ctest selects with the arguments given;
# with --explorador, then the explorer of faults, alone on that server. The server is
# stopped again at the end. From the checkout's top, once built:
#   bash scripts/test-part.sh [--privado] [--explorador] [CTEST_ARGS...]
# --privado: in namespaces of its own (as root, through unshare): its own loopback
# network, /tmp and /dev/shm, and a copy of Firebird's security folder, so that its server
# (127.0.0.1:3050 there, its pid, lock and database folders) never meets another part's,
# nor the machine's. Each test 300 s at most (limit=SECONDS to change it); the explorer,
# which runs several schedules of faults in one test, 900 s.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

if [ "${1:-}" = --privado ]; then
  shift
  sys=$(mktemp -d /var/tmp/sabrel22-fbsys.XXXXXX)
  # ($sys.arvore: where a checkout under /tmp or /dev/shm is held while those are made anew;
  # out here it is an empty folder)
  trap 'rm -rf "$sys"; rmdir "$sys.arvore" 2>/dev/null || true' EXIT
  cp -a /var/lib/firebird/3.0/system/. "$sys/"
  rc=0
  SABREL22_PARTE_SYS=$sys unshare -m -n --propagation private bash "$0" --dentro "$@" || rc=$?
  exit $rc
fi
if [ "${1:-}" = --dentro ]; then
  shift
  ip link set lo up
  # A checkout under /tmp or /dev/shm stays at its path over the fresh ones.
  hold=
  case "$top/" in
    /tmp/*|/dev/shm/*) hold=$SABREL22_PARTE_SYS.arvore; mkdir -p "$hold"; mount --bind "$top" "$hold" ;;
  esac
  mount -t tmpfs tmpfs /tmp
  mount -t tmpfs tmpfs /dev/shm
  if [ -n "$hold" ]; then
    mkdir -p "$top"
    mount --bind "$hold" "$top"
  fi
  mount --bind "$SABREL22_PARTE_SYS" /var/lib/firebird/3.0/system
fi
explorer=
if [ "${1:-}" = --explorador ]; then
  explorer=1
  shift
fi
args=("$@")

# What the run keeps of itself: ctest's lines (the tests running at an instant are those
# it started and has not yet said ended), the server's restarts, and what fails the run
# besides the tests.
run=$(mktemp -d)
touch "$run/ctest" "$run/reinicios" "$run/falhas"
trap 'rm -rf "$run"' EXIT
running() {
  awk '$1 == "Start" && $2 ~ /^[0-9]+:$/ { r[$3] = 1 }
       $2 == "Test" && $3 ~ /^#[0-9]+:$/ { delete r[$4] }
       END { for (t in r) printf "%s%s", (n++ ? ", " : ""), t }' "$run/ctest"
}
# The tests that bring the server's open-file limit about on purpose (a server that meets
# it may answer nothing more, or abort): a restart while one runs is theirs. Any other
# restart fails the run, naming the tests that were running.
limit_tests='Limites/ServerAtItsFileLimit\.|RestoreExplorer\.'
# The tests that make the server deaf on purpose and have a person of their own at it, who
# starts it again as they need: the person below stands back while one runs (its restart
# would lift the condition the test holds, and the test would judge what it did not make).
own_person_tests='Limites/ServerAtItsFileLimit\.|RestoreExplorer\.|ServerRestart\.'
restarted() {
  local at tests; at=$(date +%T); tests=$(running)
  echo "$1 às $at; testes rodando: ${tests:-nenhum}." >&2
  echo "$at $1" >> "$run/reinicios"
  grep -qE "$limit_tests" <<<"$tests" ||
    echo "O servidor Firebird dos testes foi iniciado de novo às $at sem um teste que o leve ao limite de arquivos abertos; testes rodando: ${tests:-nenhum}." >> "$run/falhas"
}
# The databases the server holds open (its own security database aside): one the explorer
# left open is a database it still holds after the explorer's attachments went. (The
# server's other files, its lock and trace files among them, differ from one start of the
# server to the next, and the explorer starts it again.)
server_files() {
  readlink "/proc/$(cat /tmp/sabrel22-firebird-server.pid 2>/dev/null)/fd/"* 2>/dev/null |
    grep -iE '\.(fdb|fbk)$' | grep -v '/security3\.fdb$' | sort -u || true
}
# Where a server that answered no station stood, before it is started again: its threads'
# stacks (gdb, where the machine has it), whole in the part's lines, and with what fails
# the run counted thread by thread, each frame by its function or, in a library without
# names, by the library and the offset in it (a run's end may be all that is seen of it).
deaf_stacks() {
  local s; s=$(cat /tmp/sabrel22-firebird-server.pid 2>/dev/null)
  [ -n "$s" ] && command -v gdb >/dev/null || return 0
  timeout 120 gdb -p "$s" -batch -ex 'thread apply all bt 12' </dev/null 2>/dev/null |
    grep -E '^(Thread|#)' > "$run/pilhas" || true
  sed 's/^/  pilha: /' "$run/pilhas" >&2
  { echo "As linhas de execução do servidor que não respondia (quantas, e onde estavam):"
    awk -v maps="/proc/$s/maps" '
      function hex(h,   i, n) { n = 0; h = tolower(h); sub(/^0x/, "", h)
        for (i = 1; i <= length(h); i++) n = n * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
        return n }
      BEGIN { while ((getline l < maps) > 0) { if (split(l, f, " ") < 6) continue
                split(f[1], r, "-"); k++; lo[k] = hex(r[1]); hi[k] = hex(r[2]); off[k] = hex(f[3])
                lib[k] = f[6]; sub(/.*\//, "", lib[k]) } }
      /^Thread/ { if (t != "") print t; t = ""; n = 0; next }
      /^#/ && n < 8 {
        if ($2 ~ /^0x/ && $3 == "in") { a = $2; fn = $4 } else { a = ""; fn = $2 }
        if (fn ~ /^(__futex|__GI___futex|do_futex|__new_sem_wait|__pthread_cond_wait_common)/) next
        n++
        if (fn == "??" && a != "") { x = hex(a)
          for (i = 1; i <= k; i++) if (x >= lo[i] && x < hi[i]) { fn = sprintf("%s+0x%x", lib[i], x - lo[i] + off[i]); break } }
        t = t (t == "" ? "" : " < ") fn }
      END { if (t != "") print t }' "$run/pilhas" | sort | uniq -c | sort -rn | head -n 20
  } >> "$run/falhas"
}
# ctest, its lines kept as they come (each test `limit` seconds at most, 300 unless given)
explorer_limit=900   # the explorer runs several schedules of faults in one test
tests() {
  ctest --output-on-failure -j"$(nproc)" --timeout "${limit:-300}" "$@" | tee -a "$run/ctest"
}
# A test a minute from its limit has its threads' stacks printed, and its children's, with
# the server's state: ctest then ends it at the limit, and would say nothing of where it
# stood. (gdb, where the machine has it.)
stacks() {
  local told=" " c t p at s
  command -v gdb >/dev/null || return 0
  while sleep 20; do
    for c in $(pgrep -x -P $$ ctest); do
      for t in $(pgrep -P "$c"); do
        [[ $told == *" $t "* ]] && continue
        at=${limit:-300}
        grep -qa Explor "/proc/$t/cmdline" 2>/dev/null && at=$explorer_limit
        [ "$(ps -o etimes= -p "$t" 2>/dev/null || echo 0)" -ge $((at - 60)) ] || continue
        told+="$t "
        echo "=== Um teste perto do seu limite, aos $(date +%T): $(tr '\0' ' ' < "/proc/$t/cmdline" 2>/dev/null | cut -c1-300)"
        for p in "$t" $(pgrep -P "$t"); do
          echo "--- $p: $(tr '\0' ' ' < "/proc/$p/cmdline" 2>/dev/null | cut -c1-300)"
          timeout 60 gdb -p "$p" -batch -ex 'thread apply all bt 30' 2>/dev/null | grep -E '^(Thread|#)' || true
        done
        s=$(cat /tmp/sabrel22-firebird-server.pid 2>/dev/null)
        echo "--- servidor ${s:-sem pid}: $(awk '{print $3}' "/proc/$s/stat" 2>/dev/null || echo 'não está rodando')"
      done
    done
  done
}

if dir=$(bash scripts/firebird-test-server.sh start); then
  export SABREL22_TEST_SERVER=127.0.0.1 SABREL22_TEST_SERVER_DIR="$dir"
  export SABREL22_TEST_SERVER_SCRIPT="$top/scripts/firebird-test-server.sh"
  # A person at the server while the tests run: one that answers no station for over a
  # minute (a Firebird 3 server that met its open-file limit can stay so for good) is
  # started again, and said so here; the tests that were waiting on it fail as they would.
  # The minute is the same server's: a server a test took away (its script's kill leaves
  # no pid) is that test's to start again, and one started since the last look is
  # another server, whose minute begins (tests that take the server away run one after
  # the other: the minutes each leaves it away must not add up).
  # (what it runs writes nowhere: nothing of it holds this script's output once it ends)
  # Told to end (TERM), it ends once what it does is done, never between the kill and the
  # start; a pause ends at once.
  (
    trap 'exit 0' TERM
    unanswered=0; looked=
    while :; do
      sleep 15 </dev/null >/dev/null 2>&1 & wait $!
      server=$(cat /tmp/sabrel22-firebird-server.pid 2>/dev/null || true)
      if [ -z "$server" ] || grep -qE "$own_person_tests" <<<"$(running)"; then
        unanswered=0; looked=; : > "$run/sem-resposta"; continue
      fi
      if bash "$top/scripts/firebird-test-server.sh" answers </dev/null >/dev/null 2>"$run/resposta"; then
        unanswered=0; : > "$run/sem-resposta"
      else
        if [ "$server" != "$looked" ]; then
          unanswered=0; : > "$run/sem-resposta"
        fi
        looked=$server
        echo "  $(date +%T): $(paste -sd' ' "$run/resposta")" >> "$run/sem-resposta"
        if [ $((unanswered += 1)) -ge 4 ]; then
          restarted "O servidor Firebird dos testes não respondeu a nenhuma estação por mais de um minuto: iniciado de novo"
          cat "$run/sem-resposta" >&2; : > "$run/sem-resposta"
          tail -n 8 /var/log/firebird/firebird3.0.log 2>/dev/null | sed 's/^/  log: /' >&2
          deaf_stacks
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
    guard=; server=
    while :; do
      g=$(cat /tmp/sabrel22-firebird.pid 2>/dev/null || true)
      s=$(cat /tmp/sabrel22-firebird-server.pid 2>/dev/null || true)
      if [ -n "$g" ] && [ -n "$s" ]; then
        if [ "$g" = "$guard" ] && [ "$s" != "$server" ]; then
          restarted "O servidor Firebird dos testes terminou e seu guarda o iniciou de novo"
        fi
        guard=$g; server=$s
      fi
      sleep 1 </dev/null >/dev/null 2>&1
    done
  ) &
  watcher=$!
  trap 'kill $person $watcher 2>/dev/null || true; bash "$top/scripts/firebird-test-server.sh" stop; rm -rf "$run"' EXIT
else
  echo "Sem servidor Firebird: os testes de servidor serão pulados, com o motivo." >&2
fi

# The tests the arguments select; then, with --explorador, the explorer of faults, alone on
# this part's server, with the databases the server holds open read before and after it:
# one more after (once its attachments had time to go) is one it left open.
cd build
ran=0
stacks </dev/null &
watchdog=$!
if [ ${#args[@]} -gt 0 ]; then
  tests "${args[@]}" || ran=$?
fi
before=$(server_files)
if [ -n "$explorer" ]; then
  limit=$explorer_limit tests -R Explor -FS TestTemplate || ran=$?
fi
kill "$watchdog" 2>/dev/null || true
if [ -n "${person:-}" ]; then
  kill "$person" "$watcher" 2>/dev/null || true
  if ! bash "$top/scripts/firebird-test-server.sh" answers </dev/null >/dev/null 2>&1; then
    echo "O servidor Firebird dos testes não respondia ao fim dos testes." >> "$run/falhas"
  else
    left=
    for _ in $(seq 30); do
      left=$(comm -13 <(echo "$before") <(server_files) | paste -sd' ' -)
      [ -z "$left" ] && break
      sleep 1
    done
    [ -z "$left" ] ||
      echo "O servidor Firebird dos testes continuava com bancos abertos depois do explorador de falhas: $left." >> "$run/falhas"
  fi
  n=$(wc -l < "$run/reinicios")
  [ "$n" -eq 0 ] || echo "O servidor Firebird dos testes foi iniciado de novo $n vez(es) durante os testes." >&2
fi
if [ -s "$run/falhas" ]; then
  echo "Os testes falham:" >&2
  cat "$run/falhas" >&2
  exit 1
fi
exit "$ran"
