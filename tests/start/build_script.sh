#!/usr/bin/env bash
# scripts/build.sh, as the start and test commands run it, on a small project of
# its own laid out as this one is (scripts/ beside the top CMakeLists.txt, sources
# found by a glob): a build folder Make built is turned over to Ninja in place and
# keeps what is not Make's or CMake's; a build with nothing to do prints nothing, and
# one whose build.ninja was lost says only that it configures again, and one whose
# first configuration failed says the first build takes minutes;
# one with work says so before Ninja's first step; --target builds only what it names;
# a source that does not compile fails it.
set -euo pipefail
top="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FALHOU: $*" >&2; exit 1; }

mkdir -p "$work/scripts" "$work/src"
cp "$top/scripts/build.sh" "$work/scripts/"
cat >"$work/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Small LANGUAGES CXX)
file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
add_executable(small ${sources})
add_executable(other other/other.cpp)
set_target_properties(small other PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
EOF
echo 'int main() { return 0; }' >"$work/src/main.cpp"
mkdir -p "$work/other"
echo 'int main() { return 0; }' >"$work/other/other.cpp"
cd "$work"

# The build folder as Make left it, with a generated year and a test template in it.
cmake -G "Unix Makefiles" -S . -B build >/dev/null
make -C build >/dev/null
mkdir -p build/bench/year build/tests/template
echo ano >build/bench/year/ANO.FDB
echo modelo >build/tests/template/template.fdb

switched="$(bash scripts/build.sh 2>&1)" || { echo "$switched"; fail "a compilação da pasta do Make terminou com erro"; }
echo "$switched"
[ "$(head -1 <<<"$switched")" = "A pasta build/ passa a ser compilada com o Ninja: o programa é compilado de novo, uma vez (alguns minutos)." ] \
  || fail "a troca para o Ninja não foi dita antes de tudo"
grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" build/CMakeCache.txt || fail "a pasta não passou ao Ninja"
[ -f build/build.ninja ] && [ -x build/small ] && [ -x build/other ] || fail "o Ninja não compilou tudo"
[ -z "$(find build -name Makefile)" ] || fail "ficaram arquivos do Make: $(find build -name Makefile)"
[ "$(cat build/bench/year/ANO.FDB)" = ano ] || fail "o ano gerado não ficou"
[ "$(cat build/tests/template/template.fdb)" = modelo ] || fail "o modelo dos testes não ficou"

idle="$(bash scripts/build.sh 2>&1)" || fail "a compilação sem nada a fazer terminou com erro"
[ -z "$idle" ] || { echo "$idle"; fail "a compilação sem nada a fazer disse algo"; }

# A Ninja folder that lost its build.ninja is configured again, saying so, and says no
# more than that where nothing needs compiling (not that a first build takes minutes).
rm build/build.ninja
again="$(bash scripts/build.sh 2>&1)" || { echo "$again"; fail "a compilação sem o build.ninja terminou com erro"; }
[ "$again" = "Configurando de novo a compilação da pasta build/..." ] || { echo "$again"; fail "a pasta sem o build.ninja não foi dita como é"; }
[ -f build/build.ninja ] || fail "o build.ninja não foi refeito"

# A first configuration that failed leaves CMake's cache and nothing built: the next
# build configures again and says the first build takes minutes, not that it compiles
# what changed.
first="$(mktemp -d)"
mkdir -p "$first/scripts" "$first/src"
cp "$top/scripts/build.sh" "$first/scripts/"
cp CMakeLists.txt "$first/"
cp -r src other "$first/"
sed -i '1a if(EXISTS ${CMAKE_SOURCE_DIR}/quebrado)\n  message(FATAL_ERROR "quebrado")\nendif()' "$first/CMakeLists.txt"
touch "$first/quebrado"
(cd "$first" && bash scripts/build.sh >/dev/null 2>&1) && fail "uma configuração que falhou terminou sem erro"
[ -f "$first/build/CMakeCache.txt" ] && [ ! -f "$first/build/build.ninja" ] || fail "a configuração que falhou não deixou o que se esperava"
rm "$first/quebrado"
after="$(cd "$first" && bash scripts/build.sh 2>&1)" || { echo "$after"; rm -rf "$first"; fail "a compilação depois da configuração que falhou terminou com erro"; }
rm -rf "$first"
echo "$after"
[ "$(sed -n 1p <<<"$after")" = "Configurando de novo a compilação da pasta build/..." ] \
  && [ "$(sed -n 2p <<<"$after")" = "Compilando o programa: a primeira vez leva alguns minutos..." ] \
  || fail "a primeira compilação depois de uma configuração que falhou não foi dita como é"
grep -q "Compilando o que mudou" <<<"$after" && fail "a primeira compilação foi dita como a do que mudou"

# A source added to a folder: the next build finds it and says it compiles before it does.
echo 'int helper() { return 1; }' >src/helper.cpp
changed="$(bash scripts/build.sh --target small 2>&1)" || { echo "$changed"; fail "a compilação do que mudou terminou com erro"; }
echo "$changed"
[ "$(head -1 <<<"$changed")" = "Compilando o que mudou desde a última compilação..." ] \
  || fail "a compilação do que mudou não foi dita antes dos passos do Ninja"
grep -q "helper.cpp.o" <<<"$changed" || fail "o arquivo novo não foi compilado"

# --target builds only what it names.
echo 'int main() { return 1; }' >other/other.cpp
only="$(bash scripts/build.sh --target small 2>&1)" || fail "a compilação de um alvo terminou com erro"
[ -z "$only" ] || { echo "$only"; fail "--target small compilou outro alvo"; }
[ -n "$(bash scripts/build.sh --target other 2>&1)" ] || fail "--target other não compilou o que mudou"

# A source that does not compile fails the build, and the script with it.
echo 'int main() { return }' >other/other.cpp
broken="$(bash scripts/build.sh 2>&1)" && { echo "$broken"; fail "uma compilação que falhou terminou sem erro"; }
grep -q "error" <<<"$broken" || { echo "$broken"; fail "o erro do compilador não foi mostrado"; }
echo "OK"
