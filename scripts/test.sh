#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, with the Firebird servers the
# tests use started for them and stopped again at the end.
#
# The tests that take the server away for a moment (the serial ones, label "sozinho") run
# alone on theirs. Where this machine lets the run make namespaces of its own (as root,
# through unshare), they run beside the others, each group on a server of its own in
# namespaces of its own (scripts/test-part.sh --privado): the serial tests on one, the
# explorer of faults, its seeds in two halves, on two more; the other tests once the
# explorer is done. A part's lines are printed once it ends. Elsewhere everything runs on
# one server, the serial tests alone, the explorer last.
# SABREL22_TESTES=REGEX runs only the tests whose names match (as ctest -R reads it), on
# one server, under the same watch.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh

if [ -n "${SABREL22_TESTES:-}" ]; then
  limit=900 exec bash scripts/test-part.sh -R "$SABREL22_TESTES"
fi

# A new installation's database, made once for every part.
(cd build && ctest --output-on-failure -R '^MakeTestTemplate$')
rest=(-FS TestTemplate)

if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null && unshare -m -n --propagation private true 2>/dev/null; then
  apart=$(mktemp -d)
  pids=()
  trap 'for p in "${pids[@]}"; do kill -TERM -- -"$p" 2>/dev/null || true; done; wait; rm -rf "$apart"' EXIT
  part() {
    local name=$1; shift
    # (in a session of its own: a stop of this run ends the whole part, whose own exit
    # stops its server)
    setsid bash scripts/test-part.sh --privado "$@" >"$apart/$name" 2>&1 &
    pids+=($!)
  }
  rc=0
  ends=()
  ended() {   # a part's end, for the summary at the very end of the run
    local name=$1 prc=$2
    ends+=("$name: $([ "$prc" -eq 0 ] && echo passou || echo "falhou ($prc)")")
    [ "$prc" -eq 0 ] || rc=$prc
  }
  told() {   # a part's end and its lines
    local name=$1 pid=$2 prc=0
    wait "$pid" || prc=$?
    echo
    echo "=== ${name}, num servidor só seu: $([ $prc -eq 0 ] && echo passou || echo "falhou ($prc)") ==="
    cat "$apart/$name"
    ended "$name" "$prc"
  }
  # The explorer first, beside the serial tests only: it holds the server to conditions a
  # Firebird 3 server meets worst on a machine busy with the other tests (short of memory,
  # it may leave a request unanswered for good, while it answers every other).
  part "testes-seriais" -L sozinho -E Explor "${rest[@]}"
  SABREL22_EXPLORAR_PARTE=1/2 part "explorador-1" --explorador
  SABREL22_EXPLORAR_PARTE=2/2 part "explorador-2" --explorador
  told "explorador-1" "${pids[1]}"
  told "explorador-2" "${pids[2]}"
  echo
  orc=0
  bash scripts/test-part.sh -LE sozinho -E '^MakeTestTemplate$' "${rest[@]}" 2>&1 | tee "$apart/outros" || orc=${PIPESTATUS[0]}
  ended "outros" "$orc"
  told "testes-seriais" "${pids[0]}"
  pids=()
  # Each part's end, and what failed in it, together at the end of all it printed.
  echo
  echo "=== Resumo ==="
  for e in "${ends[@]}"; do
    echo "$e"
    f=$apart/${e%%:*}
    sed -n '/The following tests FAILED:/,/^$/p' "$f"
    case $f in   # the explorer's violations, with their seeds, and where else it failed
      *explorador*) grep -E '^  (violação: |VIOLAÇÕES: )|: Failure$' "$f" | head -n 20 || true ;;
    esac
    sed -n '/^Os testes falham:/,$p' "$f"
  done
  exit $rc
fi

exec bash scripts/test-part.sh --explorador -E 'Explor|^MakeTestTemplate$' "${rest[@]}"
