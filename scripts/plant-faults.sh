#!/usr/bin/env bash
# Plants each fault of tests/planted/*.patch (a small change to src/upkeep that breaks the
# rule of the way back) in a scratch copy of the program, one at a time, and runs the
# explorer of the way back on the seeds the test command runs, and the tests the patch
# names. A patch says under its first line what catches it: "# pega: WORDS", a violation
# of the explorer's whose words hold WORDS, found by a seed where the program as it is has
# none such; "# teste: FILTER", tests of db_tests (a gtest filter) that pass on the program
# as it is and fail with the fault. Each planted fault must be caught so. The program as
# shipped has no switch for any of them.
#   bash scripts/plant-faults.sh [PATCH...]      (default: every tests/planted/*.patch)
# The scratch copy (build/planted/tree) is made once, configured and built once
# (build/planted/build); later runs bring it up to date with this tree's files and build
# only what changed. The explorer first runs on the program as it is (a violation found
# there is the program's, not a planted one's); a seed catches a planted fault where it
# finds a violation the program as it is did not. It starts the test server where none
# runs, and takes it away and back: run it alone, or inside private-server.sh:
#   bash ../shared/scripts/private-server.sh bash scripts/plant-faults.sh
# Exits non-zero where a planted fault went uncaught.
set -uo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
scratch=$top/build/planted
tree=$scratch/tree
out=$scratch/build
targets=(serial_tests db_tests restore_step sabrel22-instalar upgrade_cut make_test_template)
patches=("$@")
[ ${#patches[@]} -gt 0 ] || patches=("$top"/tests/planted/*.patch)

bash scripts/deps.sh >/dev/null

# The scratch copy: this tree's files (committed or not, none that git ignores), each
# copied only where it differs, so that the build after it compiles what changed.
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -f "$f" ] || continue
  if ! cmp -s "$f" "$tree/$f"; then
    mkdir -p "$tree/$(dirname "$f")"
    cp "$f" "$tree/$f"
  fi
done
build() {
  if [ ! -f "$out/build.ninja" ]; then
    echo "Configurando a cópia de trabalho em $out (a primeira compilação leva alguns minutos)..."
    cmake -G Ninja -S "$tree" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
  fi
  ninja -C "$out" "${targets[@]}" >"$scratch/ninja.log" 2>&1 || { tail -30 "$scratch/ninja.log"; return 1; }
}
build || { echo "a cópia de trabalho não compilou" >&2; exit 1; }
# A patch applied in the scratch copy, or taken back: git applies it there as a folder of its
# own (the scratch copy is inside this repository, whose git would leave out every path
# outside its own working folder, and say nothing), and it must then be there, or gone.
patching() {
  (cd "$tree" && GIT_CEILING_DIRECTORIES=$scratch git apply "$@" && GIT_CEILING_DIRECTORIES=$scratch git apply --check -R "$@" 2>/dev/null) \
    || return 1
}
unpatching() {
  (cd "$tree" && GIT_CEILING_DIRECTORIES=$scratch git apply -R "$@" && GIT_CEILING_DIRECTORIES=$scratch git apply --check "$@" 2>/dev/null)
}

dir=$(bash scripts/firebird-test-server.sh start) || { echo "sem servidor Firebird: nada explorado" >&2; exit 1; }
export SABREL22_TEST_SERVER=127.0.0.1 SABREL22_TEST_SERVER_DIR="$dir"
export SABREL22_TEST_SERVER_SCRIPT="$top/scripts/firebird-test-server.sh"
export SABREL22_TEST_TEMPLATE="$out/tests/template/template.fdb"
[ -f "$SABREL22_TEST_TEMPLATE" ] || "$out/tests/make_test_template" "$SABREL22_TEST_TEMPLATE"

# The explorer on the test command's seeds; its log in $scratch/<name>.log, and for each
# seed the kinds of violation it found ("semente N: kind | kind"), one line a seed.
explore() {
  local log=$scratch/$1.log
  "$out/tests/serial_tests" --gtest_filter='RestoreExplorer.*' >"$log" 2>&1
  awk '
    /^roteiro semente / { seed = $3; sub(/[,:]$/, "", seed); kinds[seed] = ""; order[++n] = seed }
    /^  violação: / { k = substr($0, 14); kinds[seed] = kinds[seed] " | " k }
    END { for (i = 1; i <= n; i++) print "semente " order[i] ":" kinds[order[i]] }
  ' "$log"
}

# The tests a patch names, on the scratch copy's program: whether they all pass.
tests_pass() {
  "$out/tests/db_tests" --gtest_filter="$1" >"$scratch/$2.tests.log" 2>&1 &&
    "$out/tests/serial_tests" --gtest_filter="$1" >>"$scratch/$2.tests.log" 2>&1
}

echo "== o programa como está"
explore base | tee "$scratch/base.seeds"
for patch in "${patches[@]}"; do
  filter=$(sed -n 's/^# teste: *//p' "$patch" | paste -sd: -)
  [ -z "$filter" ] || tests_pass "$filter" base || { echo "   os testes de $(basename "$patch") falham no programa como está" >&2; exit 1; }
done
# A planted fault may change the requests a restore makes: its seeds draw the same
# instants as the program as it is.
SABREL22_EXPLORAR_PEDIDOS=$(sed -n 's/^pedidos de uma restauração sem faltas ([0-9]*): *//p' "$scratch/base.log" | head -1)
export SABREL22_EXPLORAR_PEDIDOS
uncaught=0
for patch in "${patches[@]}"; do
  name=$(basename "$patch" .patch)
  echo "== $name: $(sed -n '1s/^# *//p' "$patch")"
  if ! patching "$patch"; then
    echo "   não se aplica ao programa como está: refaça-o"
    uncaught=1
    continue
  fi
  names=$(sed -n 's/^# pega: *//p' "$patch")
  filter=$(sed -n 's/^# teste: *//p' "$patch" | paste -sd: -)
  if build; then
    caught=()
    if [ -n "$names" ]; then
      while IFS= read -r line; do
        seed=${line%%:*}
        base=$(grep -F "$seed:" "$scratch/base.seeds")
        new=""
        IFS='|' read -r -a kinds <<<"${line#*:}"
        for k in "${kinds[@]}"; do
          k=$(echo "$k" | sed 's/^ *//; s/ *$//')
          [ -n "$k" ] && ! grep -qF "$k" <<<"$base" && new="$new; $k"
        done
        # only the violation the plant names counts (a flake of timing is no catch)
        if [ -n "$new" ] && grep -qF "$names" <<<"$new"; then
          caught+=("${seed#semente }")
          echo "   pega pela $seed:${new#;}"
        elif [ -n "$new" ]; then
          echo "   a $seed achou outra coisa:${new#;}"
        fi
      done < <(explore "$name")
    fi
    if [ -n "$filter" ]; then
      if tests_pass "$filter" "$name"; then
        echo "   os testes $filter passaram com a falta"
      else
        caught+=("testes")
        echo "   pega pelos testes: $(grep -o '^\[  FAILED  \] [^ ,]*[./][^ ,]*' "$scratch/$name.tests.log" | sort -u | sed 's/^\[  FAILED  \] //' | paste -sd' ' -)"
      fi
    fi
    if [ ${#caught[@]} -eq 0 ]; then
      echo "   NÃO FOI PEGA"
      uncaught=1
    fi
  else
    echo "   não compilou com a falta"
    uncaught=1
  fi
  unpatching "$patch" || { echo "a falta $name não pôde ser desfeita" >&2; exit 1; }
done
build >/dev/null || true
exit $uncaught
